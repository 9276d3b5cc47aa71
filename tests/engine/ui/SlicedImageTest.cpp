// A sliced image keeps its sprite's border at its own size and stretches (or repeats) the rest,
// so that a small picture of a rounded panel draws a panel of any size.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderSystem.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace puddle {
namespace {

constexpr uint32_t kRed = PackRgba(255, 0, 0, 255), kGreen = PackRgba(0, 255, 0, 255), kBlue = PackRgba(0, 0, 255, 255),
                   kYellow = PackRgba(255, 255, 0, 255), kWhite = PackRgba(255, 255, 255, 255),
                   kOrange = PackRgba(255, 128, 0, 255), kGrey = PackRgba(128, 128, 128, 255), kCyan = PackRgba(0, 255, 255, 255),
                   kMagenta = PackRgba(255, 0, 255, 255), kBlack = PackRgba(0, 0, 0, 255);

// 6 × 6 texels, a border of 2 all round: one colour per corner, per edge and the middle; the top
// edge's two middle columns differ (white, orange) so that repeating shows.
Ref<Sprite> PanelSprite(bool tiled) {
  Ref<Texture> texture = Texture::Create(6, 6);
  std::vector<uint32_t> texels(36);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const int col = x < 2 ? 0 : (x < 4 ? 1 : 2), row = y < 2 ? 0 : (y < 4 ? 1 : 2);
      const uint32_t cells[3][3] = {
          {kRed, x == 2 ? kWhite : kOrange, kGreen}, {kCyan, kBlack, kMagenta}, {kBlue, kGrey, kYellow}};
      texels[static_cast<size_t>(y * 6 + x)] = cells[row][col];
    }
  texture->SetPixels32(texels);
  texture->Apply();
  texture->SetFilterMode(FilterMode::Point);
  Ref<Sprite> sprite = Sprite::Create(texture, {0, 0, 6, 6}, {0.5f, 0.5f}, 100);
  sprite->SetBorder({2, 2, 2, 2});
  sprite->SetTilesEdges(tiled);
  return sprite;
}

struct Drawn {
  Bitmap pixels;
  int left, top;  // the image's top-left pixel
  uint32_t At(int x, int y) const { return pixels.At(left + x, top + y); }
};

// Draws one sliced image of `size` at the screen's centre (canvas units are pixels here).
Drawn DrawSliced(Vector2 size, bool tiled, bool fillCenter = true) {
  uitest::UiScene scene;
  scene.camera->backgroundColor = Color(0, 0, 0.5f, 1);
  auto* image = scene.Element("Panel", {0, 0}, size)->GetComponent<Image>();
  image->sprite = PanelSprite(tiled);
  image->type = ImageType::Sliced;
  image->fillCenter = fillCenter;
  Framebuffer frame(1000, 2000);
  RenderSystem::Instance().Render(frame);
  return {frame.ToBitmap(), static_cast<int>(std::floor(500 - size.x / 2)), static_cast<int>(std::floor(1000 - size.y / 2))};
}

TEST(SlicedImage, CornersKeepTheirSizeAndEdgesStretchBetweenThem) {
  const Drawn d = DrawSliced({40, 20}, false);
  struct Spot {
    int x, y;
    uint32_t colour;
  };
  for (const Spot& s : std::initializer_list<Spot>{{0, 0, kRed},
                                                   {1, 1, kRed},
                                                   {39, 0, kGreen},
                                                   {38, 1, kGreen},
                                                   {0, 19, kBlue},
                                                   {1, 18, kBlue},
                                                   {39, 19, kYellow},
                                                   {2, 0, kWhite},
                                                   {19, 1, kWhite},
                                                   {20, 0, kOrange},
                                                   {37, 1, kOrange},
                                                   {0, 2, kCyan},
                                                   {1, 17, kCyan},
                                                   {38, 10, kMagenta},
                                                   {2, 18, kGrey},
                                                   {37, 19, kGrey},
                                                   {2, 2, kBlack},
                                                   {37, 17, kBlack},
                                                   {20, 10, kBlack}})
    EXPECT_EQ(d.At(s.x, s.y), s.colour) << "at " << s.x << ", " << s.y;
  EXPECT_NE(d.At(-1, 10), kCyan) << "nothing outside the rectangle";
  EXPECT_NE(d.At(40, 10), kMagenta);
}

TEST(SlicedImage, TiledEdgesRepeatAndAHollowMiddleStaysUndrawn) {
  const Drawn d = DrawSliced({40, 20}, true, false);
  // 36 pixels of top edge: 18 copies of its two columns.
  for (int x = 2; x < 38; ++x) EXPECT_EQ(d.At(x, 0), x % 2 == 0 ? kWhite : kOrange) << "at " << x;
  EXPECT_EQ(d.At(0, 0), kRed);
  EXPECT_EQ(d.At(20, 10), PackRgba(0, 0, 128, 255)) << "the camera's background shows through";
  EXPECT_EQ(d.At(0, 10), kCyan);
}

TEST(SlicedImage, BordersLargerThanTheRectangleShrinkAlike) {
  // 2 + 2 texels of border in 3 pixels: each corner gets 1.5.
  const Drawn d = DrawSliced({3, 3}, false);
  EXPECT_EQ(d.At(0, 0), kRed);
  EXPECT_EQ(d.At(2, 0), kGreen);
  EXPECT_EQ(d.At(0, 2), kBlue);
  EXPECT_EQ(d.At(2, 2), kYellow);
}

TEST(SlicedImage, ABorderThatDoesNotFitTheSpriteIsRefused) {
  Ref<Sprite> sprite = PanelSprite(false);
  for (SpriteBorder bad : {SpriteBorder{-1, 0, 0, 0}, SpriteBorder{3, 0, 4, 0}, SpriteBorder{0, 6, 0, 1}})
    EXPECT_THROW(sprite->SetBorder(bad), ArgumentOutOfRangeException);
  EXPECT_EQ(sprite->Border(), (SpriteBorder{2, 2, 2, 2})) << "a refused border changes nothing";
}

}  // namespace
}  // namespace puddle
