// A picture drawn only into the renderer's still layers gives its texels back after a while and
// gets them again, texel for texel, as soon as something has to draw it anew.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/render/SoftwareRenderer.hpp"
#include "engine/render/Texture.hpp"

namespace puddle {
namespace {

RasterTexture Gradient(int w, int h) {
  Bitmap picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.At(x, y) = PackRgba(static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90, 255);
  return RasterTexture::FromStraight(picture);
}

// A full-screen background (a loaded picture that can be read again) and a small square moving
// over it: frame `i` of it.
RenderQueue Frame(const Texture& background, int i, uint32_t backgroundTint = 0xffffffffu) {
  const IntRect screen{0, 0, 64, 48};
  RenderQueue q;
  RasterQuad back;
  back.texture = &background.RasterForDrawing();
  back.source = {0, 0, 32, 24};
  back.toTarget = Matrix3x2{2, 0, 0, 2, 0, 0};
  back.tint = backgroundTint;
  q.Draw(back, screen);
  RasterQuad square;
  square.toTarget = Matrix3x2{6, 0, 0, 6, static_cast<float>(i % 50), 20};
  square.tint = PremultipliedRgba(Color(1, 0, 0, 1));
  q.Draw(square, screen);
  return q;
}

std::string FirstDifference(const Framebuffer& a, const Framebuffer& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.At(x, y) != b.At(x, y)) return "pixel " + std::to_string(x) + ", " + std::to_string(y);
  return {};
}

TEST(BakedTexels, ABackgroundHeldInTheStillLayersIsReleasedAndReadAgainWhenItChanges) {
  Engine engine;
  Texture background(Gradient(32, 24));
  int reads = 0;
  background.SetTexelSource([&reads] {
    ++reads;
    return Gradient(32, 24);
  });
  // What the frames must look like, drawn whole from a copy that always keeps its texels.
  Texture reference(Gradient(32, 24));
  auto drawnWhole = [&](int i, uint32_t tint = 0xffffffffu) {
    SoftwareRenderer fresh(1);
    auto whole = std::make_unique<Framebuffer>(64, 48);
    fresh.Draw(Frame(reference, i, tint), *whole);
    return whole;
  };
  SoftwareRenderer renderer(1);
  Framebuffer screen(64, 48);
  int frame = 0;
  // A second and a half of the square moving: the background stays in the layers only.
  for (; frame < 90; ++frame) renderer.Draw(Frame(background, frame), screen);
  EXPECT_FALSE(background.TexelsResident()) << "held once, composited at the screen's size";
  EXPECT_EQ(reads, 0);
  // Still drawn right while it is away.
  renderer.Draw(Frame(background, frame), screen);
  EXPECT_FALSE(background.TexelsResident());
  EXPECT_EQ(FirstDifference(screen, *drawnWhole(frame)), "");
  ++frame;

  // The background itself changes: the layers are made again from its texels, read once.
  const uint32_t tint = PremultipliedRgba(Color(0.5f, 1, 1, 1));
  renderer.Draw(Frame(background, frame, tint), screen);
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(background.TexelsResident());
  EXPECT_EQ(FirstDifference(screen, *drawnWhole(frame, tint)), "");
}

// A still drawing over the background changes after a while: the background is not read again
// for it. A small one joined the layers and is taken out again; one too large to keep what it
// covered keeps the background's texels if it joined first, and does not join once they are gone.
TEST(BakedTexels, AStillDrawingThatChangesNeedsNoBackgroundReadAgain) {
  struct Case {
    const char* name;
    float signScale;  // the sign is 8 x 8 texels; the screen 64 x 48 pixels
    int appearsAt;    // frame
    bool joins;
    bool givenBack;
  };
  const Case cases[] = {
      {"a small sign", 2, 0, true, true},
      {"a panel over most of the screen", 7, 0, true, false},
      {"that panel after the background was given back", 7, 90, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Texture background(Gradient(32, 24));
    int reads = 0;
    background.SetTexelSource([&reads] {
      ++reads;
      return Gradient(32, 24);
    });
    Texture reference(Gradient(32, 24));
    Texture sign(Gradient(8, 8));  // made by code: it stays
    // The sign right after the background, the moving square last: only the sign can join.
    auto frame = [&](const Texture& back, int i, float signX) {
      const RenderQueue parts = Frame(back, i);
      RenderQueue q;
      q.Draw(parts.Commands()[0].quad, {0, 0, 64, 48});
      if (i >= c.appearsAt) {
        RasterQuad s;
        s.texture = &sign.RasterForDrawing();
        s.source = {0, 0, 8, 8};
        s.toTarget = Matrix3x2{c.signScale, 0, 0, c.signScale, signX, 2};
        q.Draw(s, {0, 0, 64, 48});
      }
      q.Draw(parts.Commands()[1].quad, {0, 0, 64, 48});
      return q;
    };
    SoftwareRenderer renderer(1);
    Framebuffer screen(64, 48);
    int i = 0;
    for (; i < c.appearsAt + 120; ++i) renderer.Draw(frame(background, i, 4), screen);
    EXPECT_EQ(!background.TexelsResident(), c.givenBack);
    EXPECT_EQ(screen.Layers().commands.size() > 1, c.joins);
    for (int moved = 1; moved <= 3; ++moved, ++i) {
      renderer.Draw(frame(background, i, 4.0f + static_cast<float>(moved)), screen);
      SoftwareRenderer fresh(1);
      Framebuffer whole(64, 48);
      fresh.Draw(frame(reference, i, 4.0f + static_cast<float>(moved)), whole);
      EXPECT_EQ(FirstDifference(screen, whole), "") << "moved " << moved;
    }
    EXPECT_EQ(reads, 0);
  }
}

TEST(BakedTexels, TexelsDrawnEveryFrameOrMadeByCodeStay) {
  Engine engine;
  // Drawn whole into a second framebuffer every frame (as the redraw check does): never released.
  Texture background(Gradient(32, 24));
  background.SetTexelSource([] { return Gradient(32, 24); });
  SoftwareRenderer renderer(1);
  Framebuffer screen(64, 48);
  for (int frame = 0; frame < 90; ++frame) {
    RenderQueue q = Frame(background, frame);
    renderer.Draw(q, screen);
    Framebuffer whole(64, 48);
    SoftwareRenderer(1).Draw(q, whole);
  }
  EXPECT_TRUE(background.TexelsResident());

  Texture made(Gradient(32, 24));  // no file to read it again from
  Framebuffer other(64, 48);
  for (int frame = 0; frame < 90; ++frame) renderer.Draw(Frame(made, frame), other);
  EXPECT_TRUE(made.TexelsResident());
}

}  // namespace
}  // namespace puddle
