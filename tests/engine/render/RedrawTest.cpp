// A frame redrawn only where it changed must equal the frame drawn whole, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

#include <unistd.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FrameDamage.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SoftwareRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/engine/render/ScriptedScene.hpp"

namespace puddle {
namespace redraw_test {

// Where two framebuffers differ first, or "" when they are equal.
std::string FirstDifference(const Framebuffer& a, const Framebuffer& b) {
  // The loops follow a's size alone, so both framebuffers need the same size for an empty answer
  // to mean that they are equal. Rows go from y = 0 upwards, and the first mismatch ends the
  // search.
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.At(x, y) != b.At(x, y)) {
        char text[96];
        // The wording is fixed: a's pixel is printed as "redrawn" and b's as "whole", whichever
        // framebuffers the caller passed. Two ints of up to 11 characters and two eight-digit
        // words make 66 characters at most, so 96 bytes are enough.
        std::snprintf(text, sizeof text, "pixel (%d, %d): %08x redrawn, %08x whole", x, y, a.At(x, y), b.At(x, y));
        return text;
      }
  return {};
}

// The same size, seed and opacity give the same texels on every run, so a failing frame number can
// be reproduced. The opaque layer test also relies on this: it builds two equal pictures from seed
// 6 and then alters one texel in one of them.
RasterTexture Noise(int w, int h, uint32_t seed, bool opaque) {
  Bitmap picture(w, h);
  std::mt19937 rng(seed);
  for (uint32_t& p : picture.pixels) {
    p = rng() & 0x00ffffffu;
    // Without opaque, about a quarter of the texels are fully transparent and the rest get any
    // alpha from 0 to 255, so holes, blends and solid texels all occur in one picture.
    uint32_t a = opaque ? 255 : (rng() % 4 == 0 ? 0 : rng() % 256);
    p |= a << 24;
  }
  return RasterTexture::FromStraight(picture);
}

// Random frames of quads that move, change, come, go and swap places over an opaque background,
// with masks; every frame is drawn both ways.
TEST(Redraw, RandomlyChangingFramesRedrawnInPartsEqualFramesDrawnWhole) {
  constexpr int kW = 160, kH = 120;
  RasterTexture background = Noise(40, 30, 1, true);
  // The last is one colour all over (drawn as a solid quad until a texel of it changes).
  RasterTexture sprites[4] = {Noise(12, 9, 2, false), Noise(7, 7, 3, false), Noise(20, 4, 4, true),
                              RasterTexture::Solid(6, 6, PackRgba(90, 200, 120, 160))};
  // What one quad keeps from frame to frame. The queue is rebuilt from these items every time, so
  // an item nobody changed yields the same command again, and its place in the vector is its place
  // in the drawing order.
  struct Item {
    int texture;
    Vector2 at;
    float angle, scale;
    uint32_t tint;
    MaskTest mask;
    bool writesMask;
    Sampling sampling;
  };
  std::mt19937 rng(11);
  // Positions run past the 160 by 120 frame on every side, so some quads are cut by an edge and
  // some may lie wholly outside.
  std::uniform_real_distribution<float> pos(-10, 170), turn(-180, 180), size(0.4f, 3.0f);
  // Braced initialisers are evaluated left to right, so the draws from rng happen in one fixed
  // order. Adding or moving a draw here changes every later frame of the sequence.
  auto randomItem = [&] {
    Item it{static_cast<int>(rng() % 4),
            {pos(rng), pos(rng)},
            turn(rng),
            size(rng),
            0xffffffffu,
            MaskTest::None,
            rng() % 8 == 0,
            rng() % 3 ? Sampling::Bilinear : Sampling::Nearest};
    // Alpha is a multiple of 1/255 from 0 to 1, so a tint can leave a quad invisible, faded or as
    // opaque as its texels.
    if (rng() % 3 == 0) it.tint = PremultipliedRgba(Color(0.3f, 0.9f, 0.6f, (rng() % 256) / 255.0f));
    if (rng() % 4 == 0) it.mask = rng() % 2 ? MaskTest::VisibleInside : MaskTest::VisibleOutside;
    if (rng() % 5 == 0) it.angle = 0;  // upright ones may cover opaquely
    return it;
  };
  std::vector<Item> items(25);
  for (Item& it : items) it = randomItem();

  SoftwareRenderer renderer(2);
  // Across the loop, redrawn keeps its memory of the frame before, whole is made to forget it in
  // each frame, and once is drawn into only in every seventh.
  Framebuffer redrawn(kW, kH), whole(kW, kH), once(kW, kH);
  int partial = 0, unchanged = 0;
  for (int frame = 0; frame < 300; ++frame) {
    // 0: nothing changes; 1: a few things change; 2: many.
    int mood = static_cast<int>(rng() % 3);
    int changes = mood == 0 ? 0 : mood == 1 ? 1 + static_cast<int>(rng() % 3) : 10;
    for (int c = 0; c < changes; ++c) {
      // The modulo needs a list that is not empty. It starts with 25 items and the erase below
      // stops at 5, so that holds for every frame.
      size_t i = rng() % items.size();
      switch (rng() % 8) {
        case 0: items[i].at = items[i].at + Vector2{1.5f, -0.7f}; break;
        case 1: items[i].angle += 3; break;
        case 2: items[i].tint = PremultipliedRgba(Color(1, 1, 1, (rng() % 256) / 255.0f)); break;
        case 3: items.insert(items.begin() + static_cast<long>(i), randomItem()); break;
        case 4:
          if (items.size() > 5) items.erase(items.begin() + static_cast<long>(i));
          break;
        // Both picks may be the same item, and then nothing changes. A frame with changes can
        // therefore still have empty damage, which is why the check further down tests only the
        // other direction.
        case 5: std::swap(items[i], items[rng() % items.size()]); break;
        case 6: items[i].mask = static_cast<MaskTest>(rng() % 3); break;
        case 7: {  // texels changed in place
          RasterTexture& t = sprites[rng() % 4];
          // The bitwise or binds tighter than the conditional, so the texel becomes either 0 or an
          // opaque colour. Both are valid premultiplied values, as texels need here since no
          // conversion follows.
          t.texels[rng() % t.texels.size()] = rng() % 2 ? 0 : 0xff000000u | (rng() & 0x00ffffffu);
          // Writing into texels does not announce itself. Touch marks the picture as changed, so
          // that quads showing it count as different although their own fields are the same.
          t.Touch();
          break;
        }
      }
    }
    RenderQueue queue;
    const IntRect all{0, 0, kW, kH};
    queue.Clear(0xff000000u, all);
    queue.ClearMask(all);
    RasterQuad bg;
    bg.texture = &background;
    bg.source = {0, 0, 40, 30};
    // 40 by 30 texels enlarged four times are exactly 160 by 120 pixels, so the opaque background
    // covers the whole frame.
    bg.toTarget = Matrix3x2::TRS({0, 0}, 0, {4, 4});
    queue.Draw(bg, all);
    for (const Item& it : items) {
      RasterQuad q;
      q.texture = &sprites[it.texture];
      q.source = {0, 0, q.texture->width, q.texture->height};
      // The scale ends up between 1.2 and 9, so the 12 texel wide sprite spans about 14 to 108
      // pixels, from a small spot to most of the frame.
      q.toTarget = Matrix3x2::TRS(it.at, it.angle, {it.scale * 3, it.scale * 3});
      q.tint = it.tint;
      q.sampling = it.sampling;
      if (it.writesMask) {
        // A mask writer is recorded through WriteMask and not through Draw. Items after it that
        // test the mask can look different when it moves, though they did not change themselves,
        // and the damage has to cover that.
        queue.WriteMask(q, 40, all);
        continue;
      }
      q.mask = it.mask;
      queue.Draw(q, all);
    }
    FrameDamage damage = renderer.Draw(queue, redrawn);
    // Without this, whole would be redrawn in parts as well, and the comparison would set the
    // partial redraw against itself.
    whole.ForgetShownFrame();
    renderer.Draw(queue, whole);
    std::string difference = FirstDifference(redrawn, whole);
    ASSERT_EQ(difference, "") << "frame " << frame;
    if (frame % 7 == 0) {
      // A picture taken once, over what the framebuffer showed before: drawn from the drawings alone.
      renderer.DrawWhole(queue, once);
      ASSERT_EQ(FirstDifference(once, redrawn), "") << "frame " << frame << " drawn once";
      EXPECT_EQ(once.Layers().pixels, nullptr) << "frame " << frame;
    }
    // Frame 0 is left out because redrawn has shown nothing before it, so it has to be drawn even
    // when no item changed.
    if (changes == 0 && frame > 0) {
      EXPECT_TRUE(damage.Empty()) << "frame " << frame;
    }
    if (damage.Empty()) ++unchanged;
    if (!damage.Empty() && damage.Area() < kW * kH) ++partial;
  }
  // If the renderer drew every frame whole, all pixels would still match and the test would prove
  // nothing. These counts show that the short cuts were taken. A third of the 300 frames, about
  // 100, change nothing, so 50 leaves a wide margin.
  EXPECT_GT(partial, 50);
  EXPECT_GT(unchanged, 50);
}

TEST(Redraw, DamageIsTheOldAndNewBoundsOfWhatChanged) {
  RasterTexture tex = Noise(4, 4, 5, false);
  // Records one frame with a quad at each position, in the order given. Quads refer to tex by
  // address, and a command reflects the state tex had when it was recorded, which the end of this
  // test depends on.
  auto frameWith = [&](std::vector<Vector2> positions) {
    RenderQueue q;
    for (Vector2 p : positions) {
      RasterQuad quad;
      quad.texture = &tex;
      quad.source = {0, 0, 4, 4};
      quad.toTarget = Matrix3x2::TRS(p, 0, {4, 4});  // 16 × 16 pixels
      q.Draw(quad, {0, 0, 256, 256});
    }
    return q;
  };
  const IntRect screen{0, 0, 256, 256};
  RenderQueue before = frameWith({{32, 32}, {160, 160}, {96, 200}});
  struct Case {
    const char* name;
    std::vector<Vector2> after;
    // Points are probed instead of comparing exact rectangles, so damage may be somewhat larger
    // than the quads. For "one moved", (165, 165) lies in the old place, 160 to 176, and (200,
    // 165) in the new one, 192 to 208.
    std::vector<Vector2> damagedPoints, untouchedPoints;
  };
  const Case cases[] = {
      {"nothing changed", {{32, 32}, {160, 160}, {96, 200}}, {}, {{40, 40}, {170, 170}}},
      {"one moved", {{32, 32}, {192, 160}, {96, 200}}, {{165, 165}, {200, 165}}, {{40, 40}, {100, 205}}},
      {"one removed", {{32, 32}, {96, 200}}, {{165, 165}}, {{40, 40}, {100, 205}}},
      {"one added in the middle", {{32, 32}, {64, 96}, {160, 160}, {96, 200}}, {{70, 100}}, {{40, 40}, {165, 165}}},
      // They do not overlap, so one of them drawn again in its new place in the order is enough.
      {"two swapped places in the order", {{32, 32}, {96, 200}, {160, 160}}, {{165, 165}}, {{40, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderQueue after = frameWith(c.after);
    FrameDamage damage = DiffFrames(before.Commands(), after.Commands(), screen);
    auto damaged = [&](Vector2 p) {
      return std::any_of(damage.rects.begin(), damage.rects.end(),
                         [&](const IntRect& r) { return p.x >= r.x && p.x < r.XMax() && p.y >= r.y && p.y < r.YMax(); });
    };
    for (Vector2 p : c.damagedPoints) EXPECT_TRUE(damaged(p)) << p.x << "," << p.y;
    for (Vector2 p : c.untouchedPoints) EXPECT_FALSE(damaged(p)) << p.x << "," << p.y;
    // A case that lists no damaged points thereby claims that there is no damage at all.
    EXPECT_EQ(damage.Empty(), c.damagedPoints.empty());
    // Each pair is checked once, since j starts after i. No two damage rectangles may share a
    // pixel.
    for (size_t i = 0; i < damage.rects.size(); ++i)
      for (size_t j = i + 1; j < damage.rects.size(); ++j) EXPECT_FALSE(damage.rects[i].Overlaps(damage.rects[j]));
  }
  // The same quad over texels changed in place (a texture written by code) is a change.
  RenderQueue same = frameWith({{32, 32}, {160, 160}, {96, 200}});
  // The frame in "same" was recorded before this call and "touched" after it, with equal
  // positions. What sets them apart must have been noted in the commands at recording time.
  tex.Touch();
  RenderQueue touched = frameWith({{32, 32}, {160, 160}, {96, 200}});
  EXPECT_TRUE(DiffFrames(same.Commands(), same.Commands(), screen).Empty());
  // Compared with an empty frame, every quad is new, so that area stands for all three quads drawn
  // again.
  EXPECT_EQ(DiffFrames(same.Commands(), touched.Commands(), screen).Area(), DiffFrames({}, touched.Commands(), screen).Area())
      << "all three are drawn again";
}

TEST(Redraw, AnOpaqueUprightLayerHidesWhatIsDrawnBeforeIt) {
  RasterTexture opaque = Noise(8, 8, 6, true);
  RasterTexture holed = Noise(8, 8, 6, true);
  // Index 9 in a picture 8 wide is texel (1, 1). This single hole is all that separates holed from
  // opaque.
  holed.texels[9] = 0;
  holed.Touch();
  const IntRect screen{0, 0, 64, 64};
  struct Case {
    const char* name;
    const RasterTexture* texture;
    float angle;
    uint32_t tint;
    MaskTest mask;
    bool hides;
  };
  const Case cases[] = {
      {"opaque, upright, untinted", &opaque, 0, 0xffffffffu, MaskTest::None, true},
      {"tinted but opaque", &opaque, 0, PremultipliedRgba(Color(0.5f, 1, 1, 1)), MaskTest::None, true},
      {"a transparent texel", &holed, 0, 0xffffffffu, MaskTest::None, false},
      {"faded", &opaque, 0, PremultipliedRgba(Color(1, 1, 1, 0.9f)), MaskTest::None, false},
      {"turned", &opaque, 1, 0xffffffffu, MaskTest::None, false},
      {"masked", &opaque, 0, 0xffffffffu, MaskTest::VisibleInside, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderQueue q;
    q.Clear(0xff000000u, screen);
    q.ClearMask(screen);
    RasterQuad layer;
    layer.texture = c.texture;
    layer.source = {0, 0, 8, 8};
    // 8 texels at a scale of 8.5 are 68 pixels, so the upright layer runs from -1 to 67 and covers
    // the 64 by 64 screen with its edges outside it. Edge pixels therefore cannot decide a case.
    layer.toTarget = Matrix3x2::TRS({-1, -1}, c.angle, {8.5f, 8.5f});
    layer.tint = c.tint;
    layer.mask = c.mask;
    q.Draw(layer, screen);
    SoftwareRenderer renderer(1);
    // The queue holds Clear as command 0, ClearMask as 1 and the layer as 2. A hiding layer lets
    // drawing start at 2; otherwise it has to start at 0.
    EXPECT_EQ(renderer.FirstVisibleCommand(q, {0, 0, 64, 64}), c.hides ? 2u : 0u);
  }
}

// A search in the dark: a torch (a round mask with a soft glow) moves over a room in every frame,
// and squashing slimes under a near-opaque dark overlay that is shown outside the mask (a white
// square stretched over the screen and tinted). Redrawn in parts, it equals the frame drawn whole,
// and both equal every command played as it is recorded (the overlay sampled from its texels).
TEST(Redraw, AMovingMaskOverADarkOverlayRedrawnInPartsEqualsItDrawnWhole) {
  constexpr int kW = 150, kH = 210;
  RasterTexture room = Noise(30, 42, 21, true);
  RasterTexture slime = Noise(16, 12, 22, false);
  RasterTexture white = RasterTexture::Solid(4, 4, PackRgba(255, 255, 255, 255));
  Bitmap disc(24, 24), soft(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      // The centre of texels 0 to 23 is 11.5, and d reaches 1 at 12 texels from it. The corners,
      // at about 1.36, stay outside the disc.
      const float d = std::hypot(x - 11.5f, y - 11.5f) / 12.0f;
      disc.pixels[static_cast<size_t>(y) * 24 + x] = d < 1 ? PackRgba(255, 255, 255, 255) : 0;
      // The max keeps the value from going negative before the cast to unsigned. Next to the
      // centre d is about 0.06, which gives an alpha of 188, and it fades to 0 at the rim.
      const auto a = static_cast<uint32_t>(std::max(0.0f, 1 - d) * 200);
      soft.pixels[static_cast<size_t>(y) * 24 + x] = PackRgba(255, 230, 150, static_cast<uint8_t>(a));
    }
  RasterTexture torch = RasterTexture::FromStraight(disc), glow = RasterTexture::FromStraight(soft);
  // The quad keeps the texture's address, so pass only textures that outlive the queue, as this
  // test's locals do.
  auto quad = [](const RasterTexture& t, Vector2 at, Vector2 scale, float angle = 0) {
    RasterQuad q;
    q.texture = &t;
    q.source = {0, 0, t.width, t.height};
    q.toTarget = Matrix3x2::TRS(at, angle, scale);
    return q;
  };
  SoftwareRenderer renderer(2);
  Framebuffer redrawn(kW, kH), whole(kW, kH), played(kW, kH);
  const IntRect all{0, 0, kW, kH};
  int partial = 0;
  for (int frame = 0; frame < 90; ++frame) {
    // The light goes steadily from x = 20 to about 142, while y swings between 30 and 150 and
    // turns back where the sine changes sign.
    const Vector2 light{20 + frame * 1.37f, 30 + 120 * std::abs(std::sin(frame * 0.05f))};
    RenderQueue queue;
    queue.Clear(0xff000000u, all);
    queue.ClearMask(all);
    // The mask is written before the overlay and the slime that test it; commands take effect in
    // the order in which they are recorded.
    queue.WriteMask(quad(torch, light, {2.5f, 2.5f}), 127, all);
    queue.Draw(quad(room, {0, 0}, {5, 5}), all);
    for (int i = 0; i < 4; ++i) {
      // The factor stays between 0.9 and 1.1 and widens the slime as much as it flattens it, so
      // its area stays the same while its bounds change in each frame.
      const float squash = 1 + 0.1f * std::sin(frame * 0.3f + i);
      RasterQuad q = quad(slime, {15.0f + i * 30, 40.0f + i * 40}, {2.5f * squash, 2.5f / squash}, i == 3 ? 20.0f : 0.0f);
      q.tint = PremultipliedRgba(Color(1, 0.6f - i * 0.1f, 0.3f + i * 0.2f, 1));
      queue.Draw(q, all);
    }
    // 4 texels stretched to 160 by 220 pixels from (-3, -3) reach (157, 217), past every edge of
    // the 150 by 210 frame.
    RasterQuad dark = quad(white, {-3, -3}, {40, 55});
    dark.tint = PremultipliedRgba(Color(0.05f, 0.08f, 0.19f, 0.98f));
    dark.mask = MaskTest::VisibleOutside;
    queue.Draw(dark, all);
    RasterQuad inside = quad(slime, {light.x - 10, light.y - 8}, {1.5f, 1.5f});
    inside.mask = MaskTest::VisibleInside;
    queue.Draw(inside, all);
    queue.Draw(quad(glow, {light.x - 36, light.y - 36}, {3, 3}), all);

    FrameDamage damage = renderer.Draw(queue, redrawn);
    whole.ForgetShownFrame();
    renderer.Draw(queue, whole);
    // This goes around SoftwareRenderer::Draw, so a mistake that redrawn and whole have in common
    // would still show against played.
    queue.PlayArea(played, all);
    ASSERT_EQ(FirstDifference(redrawn, whole), "") << "frame " << frame;
    ASSERT_EQ(FirstDifference(whole, played), "") << "frame " << frame;
    if (!damage.Empty() && damage.Area() < kW * kH) ++partial;
  }
  EXPECT_GT(partial, 80) << "the torch's frames redraw only around it and the slimes";
}

// The scripted scene (masks, tints, particles, text, a sliding panel, a scene change), each frame
// redrawn in parts and drawn whole.
TEST(Redraw, ScriptedScenesRedrawnInPartsEqualThemDrawnWhole) {
  Engine engine;
  testing::ScriptedScene scene(engine);
  RenderSystem& rs = RenderSystem::Instance();
  Framebuffer redrawn(180, 288), whole(180, 288), once(180, 288);
  int partial = 0, unchanged = 0;
  size_t mostLayered = 0;
  for (int frame = 0; frame < testing::ScriptedScene::kFrames; ++frame) {
    scene.Step(frame);
    const RenderQueue& queue = rs.Record(180, 288);
    FrameDamage damage = rs.Software().Draw(queue, redrawn);
    whole.ForgetShownFrame();
    rs.Software().Draw(queue, whole);
    std::string difference = FirstDifference(redrawn, whole);
    ASSERT_EQ(difference, "") << "frame " << frame;
    if (frame % 7 == 0) {
      rs.Software().DrawWhole(queue, once);
      ASSERT_EQ(FirstDifference(once, redrawn), "") << "frame " << frame << " drawn once";
    }
    if (damage.Empty()) ++unchanged;
    else if (damage.Area() < 180 * 288) ++partial;
    // Null pixels mean that no layers are kept, and the frame then counts as 0 whatever the
    // command list holds.
    const size_t layered = redrawn.Layers().pixels ? redrawn.Layers().commands.size() : 0;
    mostLayered = std::max(mostLayered, layered);
    // mostLayered already includes this frame, so being strictly below it means that some earlier
    // frame kept more layers.
    if (frame == 131) {
      EXPECT_LT(layered, mostLayered) << "a kept layer moved: the layers are composited again";
    }
  }
  EXPECT_GT(mostLayered, 3u) << "the still slimes joined the background in the composited layers";
  EXPECT_GT(partial, 100);
  EXPECT_GT(unchanged, 0) << "frames 110 to 120 and others change nothing on screen";
}

// A frame drawn once into a framebuffer that kept still layers: they go, and the next frame drawn
// into it is drawn whole, as into a new one.
TEST(Redraw, AFrameDrawnOnceLeavesNoStillLayersAndTheNextFrameIsDrawnWhole) {
  constexpr int kW = 64, kH = 48;
  RasterTexture background = Noise(16, 12, 31, true), sprite = Noise(8, 8, 32, false);
  // Only the sprite depends on i: it stands i pixels from the left, while the background, 16 by 12
  // texels enlarged four times, fills the 64 by 48 frame unchanged.
  auto frame = [&](int i) {
    RenderQueue q;
    RasterQuad back;
    back.texture = &background;
    back.source = {0, 0, 16, 12};
    back.toTarget = Matrix3x2{4, 0, 0, 4, 0, 0};
    q.Draw(back, {0, 0, kW, kH});
    RasterQuad moving;
    moving.texture = &sprite;
    moving.source = {0, 0, 8, 8};
    moving.toTarget = Matrix3x2{1, 0, 0, 1, static_cast<float>(i), 10};
    q.Draw(moving, {0, 0, kW, kH});
    return q;
  };
  SoftwareRenderer renderer(2);
  Framebuffer target(kW, kH);
  // Each queue is a temporary that is gone after its draw, so the comparison with the next frame
  // cannot reach back into it.
  for (int i = 0; i < 3; ++i) renderer.Draw(frame(i), target);
  ASSERT_NE(target.Layers().pixels, nullptr) << "the background is kept composited";
  renderer.DrawWhole(frame(20), target);
  EXPECT_EQ(target.Layers().pixels, nullptr);
  EXPECT_FALSE(target.ShowsRecordedFrame());
  Framebuffer fresh(kW, kH);
  renderer.Draw(frame(20), fresh);
  EXPECT_EQ(FirstDifference(target, fresh), "");
  // The sprite moved by one pixel, which alone would damage a small area. All 3072 pixels are
  // expected because DrawWhole left no recorded frame to compare with.
  EXPECT_EQ(renderer.Draw(frame(21), target).Area(), kW * kH);
}

// A screenshot is the screen as RenderScreen draws it.
TEST(Redraw, AScreenshotShowsTheScreenAsItIsDrawn) {
  Engine engine;
  testing::ScriptedScene scene(engine);
  for (int frame = 0; frame < 40; ++frame) scene.Step(frame);
  // The process id keeps test runs going on at the same time from writing to the same file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("redraw-test-" + std::to_string(::getpid()) + ".png")).string();
  RenderSystem::Instance().Screenshot(path);
  const Bitmap shot = LoadBitmapFile(path);
  std::filesystem::remove(path);
  // The scene is not stepped between the screenshot and this call, so both show the same state.
  const Bitmap screen = RenderSystem::Instance().RenderScreen().ToBitmap();
  ASSERT_EQ(shot.width, screen.width);
  ASSERT_EQ(shot.height, screen.height);
  // Compared inside EXPECT_TRUE, so that a failure does not print the pixel lists.
  EXPECT_TRUE(shot.pixels == screen.pixels);
}

}  // namespace redraw_test
}  // namespace puddle
