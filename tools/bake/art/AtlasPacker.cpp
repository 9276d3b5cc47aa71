#include "tools/bake/art/AtlasPacker.hpp"

#include <algorithm>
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
std::vector<PackedSprite> TryPack(const std::vector<SpriteSize>& sizes, const std::vector<int>& pending,
                                  int padding, int w, int h) {
    std::vector<stbrp_node> nodes(static_cast<size_t>(w));
    stbrp_context context;
    stbrp_init_target(&context, w, h, nodes.data(), static_cast<int>(nodes.size()));
    std::vector<stbrp_rect> rects(pending.size());
    for (size_t i = 0; i < pending.size(); ++i) {
        const SpriteSize& s = sizes[static_cast<size_t>(pending[i])];
        rects[i].id = pending[i];
        rects[i].w = s.w + 2 * padding;
        rects[i].h = s.h + 2 * padding;
    }
    stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));
    std::vector<PackedSprite> placed;
    for (const auto& r : rects) {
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
            if (w <= 2 * h && h <= 2 * w) pages.push_back({w, h});
        }
    }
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
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i].w <= 0 || sizes[i].h <= 0) throw BakeError("sprite " + std::to_string(i) + " is empty");
        if (sizes[i].w + 2 * padding > maxSide || sizes[i].h + 2 * padding > maxSide) {
            throw BakeError("sprite " + std::to_string(i) + " (" + std::to_string(sizes[i].w) + "x" +
                            std::to_string(sizes[i].h) + ") does not fit an atlas page of " +
                            std::to_string(maxSide) + " px");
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
        if (!allFit) placed = TryPack(sizes, pending, padding, maxSide, maxSide);
        const int pageIndex = static_cast<int>(result.pages.size());
        result.pages.push_back(page);
        std::set<int> done;
        for (auto p : placed) {
            p.page = pageIndex;
            result.sprites[static_cast<size_t>(p.index)] = p;
            done.insert(p.index);
        }
        std::erase_if(pending, [&](int i) { return done.count(i) != 0; });
    }
    return result;
}

std::string AtlasPageName(const std::string& atlas, int page) {
    return page == 0 ? atlas : atlas + "-" + std::to_string(page + 1);
}

void WriteAtlas(const std::string& atlas, const std::vector<RenderedSprite>& sprites, const fs::path& outDir) {
    std::set<std::string> names;
    std::vector<SpriteSize> sizes;
    for (const auto& s : sprites) {
        if (!names.insert(s.name).second) throw BakeError("atlas " + atlas + ": two sprites are named " + s.name);
        sizes.push_back({s.width, s.height});
    }
    const PackResult packed = PackRectangles(sizes);
    std::vector<Image> pages;
    std::vector<nlohmann::json> lists(packed.pages.size(), nlohmann::json::array());
    for (const auto& p : packed.pages) pages.emplace_back(p.width, p.height);

    // Sprites are listed by name so the documents diff well from one bake to the next.
    std::vector<size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sprites[a].name < sprites[b].name; });
    for (size_t i : order) {
        const RenderedSprite& s = sprites[i];
        const PackedSprite& p = packed.sprites[i];
        const Image picture = Image::LoadPng(s.png);
        if (picture.Width() != s.width || picture.Height() != s.height) {
            throw BakeError("atlas " + atlas + ": " + s.png.string() + " changed size since it was rendered");
        }
        pages[static_cast<size_t>(p.page)].Blit(picture, p.x, p.y);
        lists[static_cast<size_t>(p.page)].push_back({{"name", s.name},
                                                      {"x", p.x},
                                                      {"y", p.y},
                                                      {"w", s.width},
                                                      {"h", s.height},
                                                      {"pivot", {s.pivotX, s.pivotY}}});
    }
    fs::create_directories(outDir);
    // Remove pages left from an earlier bake that needed more of them.
    for (int stale = static_cast<int>(pages.size()); stale < 64; ++stale) {
        const fs::path json = outDir / (AtlasPageName(atlas, stale) + ".atlas.json");
        if (!fs::exists(json)) break;
        fs::remove(json);
        fs::remove(outDir / (AtlasPageName(atlas, stale) + ".png"));
    }
    for (size_t page = 0; page < pages.size(); ++page) {
        const std::string base = AtlasPageName(atlas, static_cast<int>(page));
        pages[page].SavePng(outDir / (base + ".png"));
        const nlohmann::json doc = {{"texture", base + ".png"}, {"pixelsPerUnit", 100}, {"sprites", lists[page]}};
        WriteTextFileAtomically(outDir / (base + ".atlas.json"), doc.dump(1) + "\n");
    }
}

}  // namespace slime::bake
