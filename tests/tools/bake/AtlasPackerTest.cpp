#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "tools/bake/art/AtlasPacker.hpp"
#include "tools/bake/art/AtlasReader.hpp"
#include "tools/bake/common/BakeError.hpp"

using namespace slime::bake;
namespace fs = std::filesystem;

namespace {

bool Overlap(const PackedSprite& a, const SpriteSize& sa, const PackedSprite& b, const SpriteSize& sb, int pad) {
    return a.page == b.page && a.x - pad < b.x + sb.w + pad && b.x - pad < a.x + sa.w + pad &&
           a.y - pad < b.y + sb.h + pad && b.y - pad < a.y + sa.h + pad;
}

void ExpectValidPacking(const std::vector<SpriteSize>& sizes, const PackResult& r, int pad) {
    ASSERT_EQ(r.sprites.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto& p = r.sprites[i];
        EXPECT_EQ(p.index, static_cast<int>(i));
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
    for (int i = 0; i < 60; ++i) sizes.push_back({20 + (i * 37) % 180, 15 + (i * 53) % 150});
    const PackResult r = PackRectangles(sizes, 2, 4096);
    ASSERT_EQ(r.pages.size(), 1u);
    ExpectValidPacking(sizes, r, 2);
}

TEST(AtlasPacker, SpillsOntoMorePagesWhenOneIsFull) {
    const std::vector<SpriteSize> sizes(9, SpriteSize{120, 120});  // four fit a 256 page
    const PackResult r = PackRectangles(sizes, 2, 256);
    EXPECT_EQ(r.pages.size(), 3u);
    ExpectValidPacking(sizes, r, 2);
}

TEST(AtlasPacker, RejectsASpriteLargerThanAPage) {
    EXPECT_THROW(PackRectangles({{10, 10}, {4094, 20}}, 2, 4096), BakeError);
    EXPECT_THROW(PackRectangles({{0, 10}}, 2, 4096), BakeError);
}

TEST(AtlasPacker, WritesTheAtlasDocumentAndTransparentBorders) {
    const fs::path dir = fs::temp_directory_path() / ("slime-bake-atlas-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<RenderedSprite> sprites;
    for (int i = 0; i < 3; ++i) {
        Image picture(30 + i * 10, 20);
        const std::uint8_t red[4] = {255, 0, 0, 255};
        picture.Fill(red);
        RenderedSprite s{"Test/Sprite" + std::to_string(i), dir / ("s" + std::to_string(i) + ".png"), picture.Width(), 20, 0.5, 0.25};
        picture.SavePng(s.png);
        sprites.push_back(s);
    }
    WriteAtlas("Test", sprites, dir / "out");
    const nlohmann::json doc = nlohmann::json::parse(std::ifstream(dir / "out" / "Test.atlas.json"));
    EXPECT_EQ(doc["texture"], "Test.png");
    EXPECT_EQ(doc["pixelsPerUnit"], 100);
    ASSERT_EQ(doc["sprites"].size(), 3u);
    EXPECT_EQ(doc["sprites"][1]["name"], "Test/Sprite1");
    EXPECT_DOUBLE_EQ(doc["sprites"][1]["pivot"][1].get<double>(), 0.25);

    const Image page = Image::LoadPng(dir / "out" / "Test.png");
    for (const auto& s : doc["sprites"]) {
        const int x = s["x"], y = s["y"], w = s["w"], h = s["h"];
        EXPECT_EQ(page.Pixel(x, y)[3], 255);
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
    EXPECT_EQ(loaded[2].picture.Width(), 50);

    sprites.push_back(sprites[0]);
    EXPECT_THROW(WriteAtlas("Test", sprites, dir / "out"), BakeError);  // duplicate name
    fs::remove_all(dir);
}
