/*
 * Packs rendered sprites into atlas pages and writes each page as a picture with a JSON document.
 * WriteAtlas splits the sprites into groups by name, WriteGroup packs and draws each group, and
 * PackRectangles chooses page sizes by trial packing with stb_rect_pack. Sprites are tied to their
 * places by input index throughout, so the order of the lists must not change between packing and
 * drawing. Old pages are removed only after the new ones are written.
 */
#include "tools/bake/art/AtlasPacker.hpp"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <nlohmann/json.hpp>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/common/Files.hpp"

namespace slime::bake {

namespace fs = std::filesystem;

namespace {

// Tries to place every rect of `pending` in a w x h page; returns the indices placed.
std::vector<PackedSprite> TryPack(const std::vector<SpriteSize>& sizes, const std::vector<int>& pending, int padding, int w,
                                  int h) {
    // One node per pixel of width lets stb_rect_pack work without rounding widths up.
    std::vector<stbrp_node> nodes(static_cast<size_t>(w));
    stbrp_context context;
    stbrp_init_target(&context, w, h, nodes.data(), static_cast<int>(nodes.size()));
    std::vector<stbrp_rect> rects(pending.size());
    for (size_t i = 0; i < pending.size(); ++i) {
        const SpriteSize& s = sizes[static_cast<size_t>(pending[i])];
        // The id carries the index into sizes, since pending shrinks from page to page and
        // positions in it mean nothing later.
        rects[i].id = pending[i];
        // Each sprite reserves its border on both sides, so with a padding of 2 neighbours lie at
        // least 4 px apart.
        rects[i].w = s.w + 2 * padding;
        rects[i].h = s.h + 2 * padding;
    }
    stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));
    std::vector<PackedSprite> placed;
    for (const auto& r : rects) {
        // Moves from the padded rectangle to the sprite itself. The page stays 0 here;
        // PackRectangles fills it in.
        if (r.was_packed) placed.push_back({r.id, 0, r.x + padding, r.y + padding});
    }
    return placed;
}

// Page sizes in steps of 256 px up to the limit, no side more than twice the other, smallest
// first. (GPUs of the last decade take any size; steps keep the search short.)
std::vector<PackedPage> CandidatePages(int maxSide) {
    std::vector<PackedPage> pages;
    for (int w = 256; w <= maxSide; w += 256) {
        for (int h = 256; h <= maxSide; h += 256) {
            // Lets 256x512 through but not 256x768.
            if (w <= 2 * h && h <= 2 * w) pages.push_back({w, h});
        }
    }
    // Orders by area, in 64 bits so the product cannot overflow. Equal areas keep the loop order,
    // so 256x512 is tried before 512x256 and the result is repeatable.
    std::stable_sort(pages.begin(), pages.end(), [](const PackedPage& a, const PackedPage& b) {
        return static_cast<long long>(a.width) * a.height < static_cast<long long>(b.width) * b.height;
    });
    return pages;
}

}  // namespace

PackResult PackRectangles(const std::vector<SpriteSize>& sizes, int padding, int maxSide) {
    PackResult result;
    result.sprites.resize(sizes.size());
    std::vector<int> pending(sizes.size());
    std::iota(pending.begin(), pending.end(), 0);
    // Checked before packing because the loop below relies on it: when each sprite fits an empty
    // page of the largest size, each pass places at least one and pending runs out. With the
    // default 4096 and padding 2, a side may be at most 4092.
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i].w <= 0 || sizes[i].h <= 0) throw BakeError("sprite " + std::to_string(i) + " is empty");
        if (sizes[i].w + 2 * padding > maxSide || sizes[i].h + 2 * padding > maxSide) {
            throw BakeError("sprite " + std::to_string(i) + " (" + std::to_string(sizes[i].w) + "x" + std::to_string(sizes[i].h) +
                            ") does not fit an atlas page of " + std::to_string(maxSide) + " px");
        }
    }
    while (!pending.empty()) {
        // Smallest page (power-of-two sides, width >= height / 2) that takes everything left;
        // failing that, the largest page, and the rest goes on the next one.
        std::vector<PackedSprite> placed;
        PackedPage page{maxSide, maxSide};
        bool allFit = false;
        for (const PackedPage& candidate : CandidatePages(maxSide)) {
            auto attempt = TryPack(sizes, pending, padding, candidate.width, candidate.height);
            if (attempt.size() == pending.size()) {
                placed = std::move(attempt);
                page = candidate;
                allFit = true;
                break;
            }
        }
        // Also covers a maxSide under 256, for which there are no candidates.
        if (!allFit) placed = TryPack(sizes, pending, padding, maxSide, maxSide);
        // Trim the page to what it holds (in steps of 4 px): a full-screen picture alone would
        // otherwise carry a third of a page of empty texels into memory.
        int usedW = 0, usedH = 0;
        for (const auto& p : placed) {
            const SpriteSize& s = sizes[static_cast<size_t>(p.index)];
            // Counts the right and bottom border too, so trimming cannot cut it off.
            usedW = std::max(usedW, p.x + s.w + padding);
            usedH = std::max(usedH, p.y + s.h + padding);
        }
        // Rounds up to a multiple of 4: a 101 px sprite at x = 2 uses 105 px and gives a width of
        // 108. The minimum keeps the rounding from growing the page past its packed size.
        page.width = std::min(page.width, (usedW + 3) / 4 * 4);
        page.height = std::min(page.height, (usedH + 3) / 4 * 4);
        const int pageIndex = static_cast<int>(result.pages.size());
        result.pages.push_back(page);
        std::set<int> done;
        for (auto p : placed) {
            p.page = pageIndex;
            // Stored under the input index, which restores input order whatever order the packer
            // returned.
            result.sprites[static_cast<size_t>(p.index)] = p;
            done.insert(p.index);
        }
        std::erase_if(pending, [&](int i) { return done.count(i) != 0; });
    }
    return result;
}

std::string AtlasPageName(const std::string& atlas, int page) {
    // Pages count from 0 but suffixes start at 2, so page 1 of "UI" is "UI-2" and a single page
    // carries no number.
    return page == 0 ? atlas : atlas + "-" + std::to_string(page + 1);
}

std::string AtlasGroupOf(const std::string& spriteName) {
    const size_t first = spriteName.find('/');
    if (first == std::string::npos) return {};
    const size_t second = spriteName.find('/', first + 1);
    // For "UI/Menu/Button" the slashes are at 2 and 7, so it takes 4 characters from position 3.
    // Without a second slash it takes the rest.
    return spriteName.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

namespace {

// Tells whether a file belongs to the atlas, in any group or page. For "UI" it accepts "UI.png"
// and "UI.Menu-2.atlas.json" but not "UIX.png", because the name must end there or go on with a
// dot or a dash.
bool IsPageOf(const std::string& atlas, const std::string& file) {
    for (const char* ext : {".atlas.json", ".png"}) {
        const std::string e = ext;
        if (file.size() <= e.size() || file.compare(file.size() - e.size(), e.size(), e) != 0) continue;
        const std::string base = file.substr(0, file.size() - e.size());
        if (base == atlas) return true;
        if (base.size() > atlas.size() && base.compare(0, atlas.size(), atlas) == 0 &&
            (base[atlas.size()] == '.' || base[atlas.size()] == '-'))
            return true;
    }
    return false;
}

// One group's pages: <base>.png / <base>.atlas.json, further pages <base>-2 ...
void WriteGroup(const std::string& base, const std::vector<const RenderedSprite*>& sprites, const fs::path& outDir,
                std::set<std::string>& written) {
    std::vector<SpriteSize> sizes;
    for (const RenderedSprite* s : sprites) sizes.push_back({s->width, s->height});
    // The sizes follow the order of sprites, so packed.sprites[i] is the place of sprites[i].
    const PackResult packed = PackRectangles(sizes);
    std::vector<Image> pages;
    std::vector<nlohmann::json> lists(packed.pages.size(), nlohmann::json::array());
    for (const auto& p : packed.pages) pages.emplace_back(p.width, p.height);

    // Sprites are listed by name so the documents diff well from one bake to the next.
    std::vector<size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorts indices and not the sprites, which would break their link to the packed places.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sprites[a]->name < sprites[b]->name; });
    for (size_t i : order) {
        const RenderedSprite& s = *sprites[i];
        const PackedSprite& p = packed.sprites[i];
        const Image picture = Image::LoadPng(s.png);
        // The places were computed from the sizes in the manifest; a picture that has grown since
        // would be drawn over its neighbours.
        if (picture.Width() != s.width || picture.Height() != s.height) {
            throw BakeError("atlas " + base + ": " + s.png.string() + " changed size since it was rendered");
        }
        pages[static_cast<size_t>(p.page)].Blit(picture, p.x, p.y);
        nlohmann::json entry = {{"name", s.name}, {"x", p.x},      {"y", p.y},
                                {"w", s.width},   {"h", s.height}, {"pivot", {s.pivotX, s.pivotY}}};
        if (s.border) entry["border"] = *s.border;
        if (s.tiledEdges) entry["edges"] = "tiled";
        lists[static_cast<size_t>(p.page)].push_back(std::move(entry));
    }
    for (size_t page = 0; page < pages.size(); ++page) {
        const std::string name = AtlasPageName(base, static_cast<int>(page));
        pages[page].SavePng(outDir / (name + ".png"));
        const nlohmann::json doc = {{"texture", name + ".png"}, {"pixelsPerUnit", 100}, {"sprites", lists[page]}};
        WriteTextFileAtomically(outDir / (name + ".atlas.json"), doc.dump(1) + "\n");
        // Noted for WriteAtlas, which deletes pages of this atlas that are not in the set.
        written.insert(name + ".png");
        written.insert(name + ".atlas.json");
    }
}

}  // namespace

void WriteAtlas(const std::string& atlas, const std::vector<RenderedSprite>& sprites, const fs::path& outDir) {
    std::set<std::string> names;
    std::map<std::string, std::vector<const RenderedSprite*>> groups;
    for (const auto& s : sprites) {
        // Names are checked across all groups before anything is written, so a duplicate leaves
        // the existing pages untouched.
        if (!names.insert(s.name).second) throw BakeError("atlas " + atlas + ": two sprites are named " + s.name);
        // Holds pointers into the caller's vector, which stays unchanged for the whole call.
        groups[AtlasGroupOf(s.name)].push_back(&s);
    }
    fs::create_directories(outDir);
    std::set<std::string> written;
    for (const auto& [group, members] : groups) {
        WriteGroup(group.empty() ? atlas : atlas + "." + group, members, outDir, written);
    }
    // Remove pages of an earlier bake that are not part of this one: two documents naming one
    // sprite would make its address ambiguous.
    for (const auto& entry : fs::directory_iterator(outDir)) {
        const std::string file = entry.path().filename().string();
        // The folder may also hold other atlases, so only files named like pages of this one are
        // candidates.
        if (IsPageOf(atlas, file) && !written.count(file)) fs::remove(entry.path());
    }
}

}  // namespace slime::bake
