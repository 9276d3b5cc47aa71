/*
 * Tests the atlas baker in two layers. The first tests hand bare sizes to the packer and check the
 * geometry it returns: pages, positions and the padding around each sprite. The later ones save
 * real pictures, write them as atlas documents with page images, and read both the raw files and
 * the loader's result back. Tests that touch the disk work in a temporary folder named after the
 * process id, so parallel runs stay apart, and clear it first in case an earlier run left it
 * behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "tools/bake/art/AtlasPacker.hpp"
#include "tools/bake/art/AtlasReader.hpp"
#include "tools/bake/common/BakeError.hpp"

using namespace slime::bake;
namespace fs = std::filesystem;

namespace {

// Grows both rectangles by the padding on every side, so neighbours need twice `pad` between them.
// Touching is allowed: with pad 2, a sprite at x 2 and 10 wide reaches 14, and a neighbour at x 16
// begins at 14, which is no overlap.
bool Overlap(const PackedSprite& a, const SpriteSize& sa, const PackedSprite& b, const SpriteSize& sb, int pad) {
    return a.page == b.page && a.x - pad < b.x + sb.w + pad && b.x - pad < a.x + sa.w + pad && a.y - pad < b.y + sb.h + pad &&
           b.y - pad < a.y + sa.h + pad;
}

// Results must come in input order, since `sizes[i]` is taken as the size of `sprites[i]`. The
// padding has to lie inside the page as well, so no sprite may sit at x or y below `pad`.
void ExpectValidPacking(const std::vector<SpriteSize>& sizes, const PackResult& r, int pad) {
    ASSERT_EQ(r.sprites.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto& p = r.sprites[i];
        EXPECT_EQ(p.index, static_cast<int>(i));
        // Must stop here on failure, because the page number indexes `r.pages` below.
        ASSERT_LT(p.page, static_cast<int>(r.pages.size()));
        EXPECT_GE(p.x - pad, 0);
        EXPECT_GE(p.y - pad, 0);
        EXPECT_LE(p.x + sizes[i].w + pad, r.pages[static_cast<size_t>(p.page)].width);
        EXPECT_LE(p.y + sizes[i].h + pad, r.pages[static_cast<size_t>(p.page)].height);
        for (size_t j = i + 1; j < sizes.size(); ++j) {
            EXPECT_FALSE(Overlap(p, sizes[i], r.sprites[j], sizes[j], pad)) << i << " and " << j << " overlap";
        }
    }
}

}  // namespace

TEST(AtlasPacker, PlacesEverySpriteWithPaddingAndNoOverlap) {
    std::vector<SpriteSize> sizes;
    // A fixed spread of shapes, the same in every run: the first is 20 x 15, the next 57 x 68, and
    // none exceeds 199 x 164.
    for (int i = 0; i < 60; ++i) sizes.push_back({20 + (i * 37) % 180, 15 + (i * 53) % 150});
    const PackResult r = PackRectangles(sizes, 2, 4096);
    ASSERT_EQ(r.pages.size(), 1u);
    ExpectValidPacking(sizes, r, 2);
}

TEST(AtlasPacker, SpillsOntoMorePagesWhenOneIsFull) {
    // With padding each takes 124, so two fit across (248) and three do not (372). Nine sprites
    // then fill pages of 4, 4 and 1.
    const std::vector<SpriteSize> sizes(9, SpriteSize{120, 120});  // four fit a 256 page
    const PackResult r = PackRectangles(sizes, 2, 256);
    EXPECT_EQ(r.pages.size(), 3u);
    ExpectValidPacking(sizes, r, 2);
}

TEST(AtlasPacker, TrimsThePageToWhatItHolds) {
    const PackResult r = PackRectangles({{1278, 2048}}, 2, 4096);  // a full-screen picture
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.pages[0].width, 1284);  // 1278 + 2 * 2, rounded up to 4
    // 2048 + 2 * 2 is already a multiple of 4, so nothing is added.
    EXPECT_EQ(r.pages[0].height, 2052);
    ExpectValidPacking({{1278, 2048}}, r, 2);
}

TEST(AtlasPacker, RejectsASpriteLargerThanAPage) {
    // 4094 alone is below the limit, but its padding brings it to 4098; 4092 is the widest that
    // fits.
    EXPECT_THROW(PackRectangles({{10, 10}, {4094, 20}}, 2, 4096), BakeError);
    EXPECT_THROW(PackRectangles({{0, 10}}, 2, 4096), BakeError);
}

TEST(AtlasPacker, WritesTheAtlasDocumentAndTransparentBorders) {
    const fs::path dir = fs::temp_directory_path() / ("slime-bake-atlas-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<RenderedSprite> sprites;
    // Widths of 30, 40 and 50 let a sprite be recognised by its size after loading.
    for (int i = 0; i < 3; ++i) {
        Image picture(30 + i * 10, 20);
        // Fully opaque, so alpha alone tells picture from border in the checks below.
        const std::uint8_t red[4] = {255, 0, 0, 255};
        picture.Fill(red);
        RenderedSprite s{
            "Test/Group/Sprite" + std::to_string(i), dir / ("s" + std::to_string(i) + ".png"), picture.Width(), 20, 0.5, 0.25};
        picture.SavePng(s.png);
        sprites.push_back(s);
    }
    WriteAtlas("Test", sprites, dir / "out");
    const nlohmann::json doc = nlohmann::json::parse(std::ifstream(dir / "out" / "Test.Group.atlas.json"));
    EXPECT_EQ(doc["texture"], "Test.Group.png");
    EXPECT_EQ(doc["pixelsPerUnit"], 100);
    ASSERT_EQ(doc["sprites"].size(), 3u);
    EXPECT_EQ(doc["sprites"][1]["name"], "Test/Group/Sprite1");
    EXPECT_DOUBLE_EQ(doc["sprites"][1]["pivot"][1].get<double>(), 0.25);

    const Image page = Image::LoadPng(dir / "out" / "Test.Group.png");
    for (const auto& s : doc["sprites"]) {
        const int x = s["x"], y = s["y"], w = s["w"], h = s["h"];
        EXPECT_EQ(page.Pixel(x, y)[3], 255);
        // Probes outward from the middle of each side. For a sprite 30 wide the last picture
        // column is x + 29, so k = 1 on the right looks at x + 30.
        for (int k = 1; k <= kAtlasPadding; ++k) {
            EXPECT_EQ(page.Pixel(x - k, y + h / 2)[3], 0) << "left border of " << s["name"];
            EXPECT_EQ(page.Pixel(x + w - 1 + k, y + h / 2)[3], 0) << "right border of " << s["name"];
            EXPECT_EQ(page.Pixel(x + w / 2, y - k)[3], 0) << "top border of " << s["name"];
            EXPECT_EQ(page.Pixel(x + w / 2, y + h - 1 + k)[3], 0) << "bottom border of " << s["name"];
        }
    }
    // Reading it back gives the same pictures.
    const auto loaded = LoadAtlases(dir / "out");
    ASSERT_EQ(loaded.size(), 3u);
    // The third sprite, 30 + 2 * 10 wide.
    EXPECT_EQ(loaded[2].picture.Width(), 50);

    sprites.push_back(sprites[0]);
    EXPECT_THROW(WriteAtlas("Test", sprites, dir / "out"), BakeError);  // duplicate name
    fs::remove_all(dir);
}

TEST(AtlasPacker, WritesOneDocumentPerGroupAndRemovesStalePages) {
    const fs::path dir = fs::temp_directory_path() / ("slime-bake-atlas-groups-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    // Left from an earlier bake (one page for everything) and another atlas that must survive.
    for (const char* stale : {"UI.atlas.json", "UI.png", "UI-2.atlas.json", "UI.Old.atlas.json"})
        std::ofstream(dir / "out" / stale) << "{}";
    // Begins with the same letters as the atlas being written, so a cleanup matching on the bare
    // prefix "UI" would delete it.
    std::ofstream(dir / "out" / "UIX.atlas.json") << "{}";
    std::vector<RenderedSprite> sprites;
    // Covers a deeper name (Arrow/Left still belongs to Menu) and one directly below the atlas,
    // where Logo is both the sprite and its group.
    const std::vector<std::string> names = {"UI/Menu/Button", "UI/Menu/Arrow/Left", "UI/Gate/Star", "UI/Logo"};
    for (size_t i = 0; i < names.size(); ++i) {
        Image picture(10, 10);
        const std::uint8_t white[4] = {255, 255, 255, 255};
        picture.Fill(white);
        RenderedSprite s{names[i], dir / ("g" + std::to_string(i) + ".png"), 10, 10, 0.5, 0.5};
        picture.SavePng(s.png);
        sprites.push_back(s);
    }
    WriteAtlas("UI", sprites, dir / "out");

    std::map<std::string, std::vector<std::string>> docs;
    for (const auto& entry : fs::directory_iterator(dir / "out")) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(".atlas.json") || file == "UIX.atlas.json") continue;
        const nlohmann::json doc = nlohmann::json::parse(std::ifstream(entry.path()));
        for (const auto& s : doc["sprites"]) docs[file].push_back(s["name"]);
    }
    // Button goes in before Arrow/Left and comes out after it, so the order in a document is not
    // the input order.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"UI.Gate.atlas.json", {"UI/Gate/Star"}},
        {"UI.Logo.atlas.json", {"UI/Logo"}},
        {"UI.Menu.atlas.json", {"UI/Menu/Arrow/Left", "UI/Menu/Button"}},
    };
    EXPECT_EQ(docs, expected);
    EXPECT_FALSE(fs::exists(dir / "out" / "UI.png"));
    EXPECT_TRUE(fs::exists(dir / "out" / "UIX.atlas.json"));  // another atlas's file
    // Removed before loading, so the count covers only what this bake wrote.
    fs::remove(dir / "out" / "UIX.atlas.json");
    EXPECT_EQ(LoadAtlases(dir / "out").size(), 4u);  // every sprite readable from its group's page
    fs::remove_all(dir);
}

TEST(AtlasPacker, GroupIsTheFirstNameBelowTheAtlas) {
    // A name without a slash has no atlas above it and gives an empty group.
    const std::pair<const char*, const char*> cases[] = {
        {"UI/Menu/Button", "Menu"}, {"Title/Logo", "Logo"}, {"Slime/Normal/Base/Body", "Normal"}, {"Loose", ""}};
    for (const auto& [name, group] : cases) EXPECT_EQ(AtlasGroupOf(name), group) << name;
}
