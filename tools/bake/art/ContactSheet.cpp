// The contact sheet: one PNG that shows every baked sprite with its name, and the slimes put
// together from their white parts and tinted from the colour table, so a person can check the
// whole art bake at a glance.
#include <algorithm>
#include <cmath>
#include <map>

#include "tools/bake/Commands.hpp"
#include "tools/bake/art/AtlasReader.hpp"
#include "tools/bake/art/TextRenderer.hpp"
#include "tools/bake/common/BakeError.hpp"

namespace slime::bake {

namespace {

constexpr int kSheetWidth = 2400;
const std::uint8_t kInk[3] = {40, 44, 60};
const std::uint8_t kGrey[3] = {110, 114, 130};

// Averages premultiplied pixels so shrunk pictures keep clean edges.
Image Shrink(const Image& source, double factor) {
    if (factor >= 1.0) return source;
    // At least 1 px, so a very thin picture does not shrink to nothing.
    const int w = std::max(1, static_cast<int>(source.Width() * factor));
    const int h = std::max(1, static_cast<int>(source.Height() * factor));
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The block of source pixels behind one output pixel, with the end excluded: at factor
            // 0.5, x = 3 covers columns 6 and 7. The maximum makes the block at least one pixel
            // wide.
            const int x0 = static_cast<int>(x / factor), x1 = std::max(x0 + 1, static_cast<int>((x + 1) / factor));
            const int y0 = static_cast<int>(y / factor), y1 = std::max(y0 + 1, static_cast<int>((y + 1) / factor));
            double sum[4] = {0, 0, 0, 0};
            int count = 0;
            for (int sy = y0; sy < std::min(y1, source.Height()); ++sy) {
                for (int sx = x0; sx < std::min(x1, source.Width()); ++sx) {
                    const std::uint8_t* p = source.Pixel(sx, sy);
                    const double a = p[3] / 255.0;
                    // Weighted by alpha, so the hidden colour of transparent pixels does not leak
                    // into the edges.
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
                    sum[3] += p[3];
                    ++count;
                }
            }
            std::uint8_t* d = out.Pixel(x, y);
            // Skips fully transparent blocks, where the division by alpha below would be by zero.
            if (count == 0 || sum[3] <= 0) continue;
            const double alpha = sum[3] / count;
            // Divides the weighting out again. One opaque white and one clear pixel sum to 255,
            // average 127.5, and over an alpha of 0.5 give 255: still white, only half
            // transparent.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<std::uint8_t>(std::clamp(sum[c] / count / (alpha / 255.0), 0.0, 255.0));
            d[3] = static_cast<std::uint8_t>(std::lround(alpha));
        }
    }
    return out;
}

struct Sheet {
    std::vector<Image> rows;
    int height = 0;
};

// Collects finished rows as pictures and stacks them in Finish, since the sheet's height is known
// only once all rows exist. Keeps a reference to the text renderer, which must outlive it.
class SheetBuilder {
public:
    explicit SheetBuilder(const TextRenderer& text) : text_(text) {}

    void Heading(const std::string& title) {
        Image row(kSheetWidth, 70);
        // Clear, so the paper colour laid down in Finish shows behind the title.
        const std::uint8_t bg[4] = {0, 0, 0, 0};
        row.Fill(bg);
        text_.Draw(row, 24, 52, title, 38, kInk);
        rows_.push_back(std::move(row));
    }

    // A row of labelled cells, wrapped onto as many rows as needed.
    void Cells(const std::vector<std::pair<std::string, Image>>& cells, int cellW, int cellH) {
        // Width 290 gives 2376 / 290 = 8 cells per row. The minimum of 1 matters for cells wider
        // than the sheet: a step of 0 would never end the loop below.
        const int perRow = std::max(1, (kSheetWidth - 24) / cellW);
        for (size_t start = 0; start < cells.size(); start += static_cast<size_t>(perRow)) {
            // The extra 34 px below the tile hold the label.
            Image row(kSheetWidth, cellH + 34);
            for (size_t i = start; i < std::min(cells.size(), start + static_cast<size_t>(perRow)); ++i) {
                const int x = 24 + static_cast<int>(i - start) * cellW;
                // A pale tile behind each picture so white sprites stay visible.
                Image tile(cellW - 12, cellH);
                const std::uint8_t tileColor[4] = {196, 202, 214, 255};
                tile.Fill(tileColor);
                const float none[4] = {1, 1, 1, 1};
                row.Composite(tile, x, 0, none);
                const Image& picture = cells[i].second;
                // Shrinks to fit but never enlarges. The tile is 12 px narrower than the cell, so
                // taking off 24 leaves 6 px free on each side, as the 12 does above and below.
                const double factor = std::min({1.0, (cellW - 24.0) / picture.Width(), (cellH - 12.0) / picture.Height()});
                const Image small = Shrink(picture, factor);
                row.Composite(small, x + (cellW - 12 - small.Width()) / 2, (cellH - small.Height()) / 2, none);
                // Long names keep their end, which tells sprites of one drawing apart.
                std::string label = cells[i].first;
                // Cuts at the next slash where there is one: "Slime/Normal/Base" becomes
                // "/Normal/Base", then "/Base". The search starts at 1 to get past a leading
                // slash, so each round shortens the label. Without a slash it drops one character
                // at a time, and it stops at 6 characters even if the label is still too wide.
                while (label.size() > 6 && text_.Measure(label, 17) > cellW - 14) {
                    const size_t slash = label.find('/', 1);
                    label = slash == std::string::npos ? label.substr(1) : label.substr(slash);
                }
                text_.Draw(row, x + 2, cellH + 22, label, 17, kGrey);
            }
            rows_.push_back(std::move(row));
        }
    }

    Image Finish() const {
        // 10 px of paper above the first row and 10 below the last.
        int height = 20;
        for (const auto& r : rows_) height += r.Height();
        Image sheet(kSheetWidth, height);
        const std::uint8_t paper[4] = {236, 238, 243, 255};
        sheet.Fill(paper);
        int y = 10;
        const float none[4] = {1, 1, 1, 1};
        for (const auto& r : rows_) {
            sheet.Composite(r, 0, y, none);
            y += r.Height();
        }
        return sheet;
    }

private:
    const TextRenderer& text_;
    std::vector<Image> rows_;
};

// Puts a slime together from its parts, each placed by its pivot (all parts of one drawing share
// the drawing's origin) and tinted like the game's colour renderer does.
class SlimeComposer {
public:
    // Stores pointers into sprites and a reference to colors, so both must outlive the composer
    // and the vector must not be changed meanwhile.
    SlimeComposer(const std::vector<AtlasSprite>& sprites, const std::map<std::string, ColorSetView>& colors) : colors_(colors) {
        for (const auto& s : sprites) byName_[s.name] = &s;
    }

    bool Has(const std::string& name) const { return byName_.count(name) != 0; }

    // Draws the layers of one drawing onto a fixed canvas and returns it cropped to its opaque
    // area. Throws when the colour is unknown, when a part that is present has no colour in the
    // set, or when no layer was drawn.
    Image Compose(const std::string& drawing, const std::string& color, const std::string& mouth = "Mouth") const {
        const auto set = colors_.find(color);
        if (set == colors_.end()) throw BakeError("colour table has no set for " + color);
        // Back to front; parts a drawing does not have are skipped.
        const std::vector<std::pair<std::string, std::string>> layers = {
            {"Body", "Body"},
            {"Shine", ""},
            {"CheekBase", "CheekBase"},
            {"CheekLine", "CheekLine"},
            {mouth, "Mouth"},
            {"EyeOutline", ""},
            {"Eyes", ""},
            {"CrownSkullCap1", "CrownSkullCap1"},
            {"CrownSkullCap2", "CrownSkullCap2"},
            {"CrownBase", "CrownBase"},
            {"CrownOrnament", "CrownOrnament"},
        };
        const int size = 420, origin = 210;
        Image canvas(size, size);
        bool any = false;
        for (const auto& [layer, part] : layers) {
            const auto it = byName_.find(drawing + "/" + layer);
            if (it == byName_.end()) continue;
            // The sprite may exist for the drawing, but it is the colour set that decides whether
            // the outline is shown.
            if (layer == "EyeOutline" && !set->second.eyeOutline) continue;
            float tint[4] = {1, 1, 1, 1};
            if (!part.empty()) {
                const auto c = set->second.parts.find(part);
                if (c == set->second.parts.end()) throw BakeError("colour set " + color + " has no colour for part " + part);
                std::copy(c->second.begin(), c->second.end(), tint);
            }
            const AtlasSprite& s = *it->second;
            // Puts each pivot on the point (210, 210), which lines the parts up. The vertical
            // pivot is measured from the bottom while rows count from the top, hence 1 - pivotY. A
            // 100x80 part with pivot (0.5, 0.25) goes to left 210 - 50 = 160 and top 210 - 60 =
            // 150.
            const int left = origin - static_cast<int>(std::lround(s.pivotX * s.rect.w));
            const int top = origin - static_cast<int>(std::lround((1.0 - s.pivotY) * s.rect.h));
            canvas.Composite(s.picture, left, top, tint);
            any = true;
        }
        if (!any) throw BakeError("no parts found for drawing " + drawing);
        // Cropping removes the empty canvas, so Cells centres and scales the slime itself.
        const PixelRect bounds = canvas.OpaqueBounds();
        return canvas.Crop(bounds);
    }

private:
    const std::map<std::string, ColorSetView>& colors_;
    std::map<std::string, const AtlasSprite*> byName_;
};

}  // namespace

void RunContactSheet(const Arguments& args) {
    // The composer and byAtlas below point into this vector, so it is const and lives to the end
    // of the function.
    const std::vector<AtlasSprite> sprites = LoadAtlases(args.Required("sprites"));
    const auto colors = LoadColorTable(args.Required("colors"));
    const TextRenderer text(DefaultFontFile());
    SheetBuilder sheet(text);
    SlimeComposer composer(sprites, colors);

    sheet.Heading("Slime Parade contact sheet: " + std::to_string(sprites.size()) + " sprites");
    sheet.Heading("Ordinary slime (Base) in all " + std::to_string(colors.size()) + " colours of the colour table");
    std::vector<std::pair<std::string, Image>> cells;
    const std::vector<std::string> colorOrder = {"LightBlue", "Orange", "White", "Cream",   "LightGreen", "Green",  "Yellow",
                                                 "BlueGreen", "Blue",   "Pink",  "Magenta", "Red",        "Purple", "Gray"};
    for (const auto& c : colorOrder) {
        // Compose throws for a colour without a set, so colours missing from the table are left
        // out here.
        if (colors.count(c))
            cells.emplace_back(c + (colors.at(c).eyeOutline ? " (eye outline)" : ""), composer.Compose("Slime/Normal/Base", c));
    }
    sheet.Cells(cells, 290, 270);

    sheet.Heading("Shapes and special kinds");
    cells.clear();
    // Every kind in every shape, each kind in one colour (and the normal slime in a dark one too).
    std::vector<std::pair<std::string, std::string>> shapes;
    for (const auto& [kind, color] : std::vector<std::pair<std::string, std::string>>{
             {"Normal", "Green"}, {"Fizzet", "Pink"}, {"Drossel", "Orange"}, {"Crovan", "Magenta"}})
        for (const char* shape : {"Base", "Liquid", "Spine", "Square", "Circle"})
            shapes.emplace_back("Slime/" + kind + "/" + shape, color);
    shapes.emplace_back("Slime/Normal/Base", "Gray");
    for (const auto& [drawing, color] : shapes) {
        // Not each kind has to exist in each shape; a drawing without a body is skipped before
        // Compose can throw. The label drops the 6 characters of "Slime/".
        if (composer.Has(drawing + "/Body"))
            cells.emplace_back(drawing.substr(6) + " " + color, composer.Compose(drawing, color));
    }
    sheet.Cells(cells, 290, 270);

    sheet.Heading("Mouth shapes for reading (A I U E O N)");
    cells.clear();
    for (const char* vowel : {"A", "I", "U", "E", "O", "N"}) {
        // Passed as the mouth, "Mouth/A" replaces the plain "Mouth" layer but still takes the
        // colour of the part Mouth.
        const std::string mouth = std::string("Mouth/") + vowel;
        if (composer.Has("Slime/Normal/Base/" + mouth))
            cells.emplace_back(vowel, composer.Compose("Slime/Normal/Base", "Cream", mouth));
    }
    sheet.Cells(cells, 290, 270);

    std::map<std::string, std::vector<const AtlasSprite*>> byAtlas;
    // LoadAtlases returns the sprites sorted by name, so each atlas's list is in name order too.
    for (const auto& s : sprites) byAtlas[s.atlas].push_back(&s);
    for (const auto& [atlas, list] : byAtlas) {
        sheet.Heading("Every sprite of " + atlas);
        cells.clear();
        for (const AtlasSprite* s : list) cells.emplace_back(s->name, s->picture);
        sheet.Cells(cells, 236, 210);
    }
    // Nothing is written until all sections are built, so an error above leaves an existing sheet
    // as it was.
    sheet.Finish().SavePng(args.Required("out"));
}

}  // namespace slime::bake
