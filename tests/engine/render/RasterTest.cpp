/*
 * Draws tiny textures into small framebuffers and compares single pixels, then replays long random
 * queues and compares whole frames. Textures are built from straight picture colours, wrapped in
 * quads, and drawn either directly or through a queue; pixels are read back in picture byte order
 * for the expectations. The choice of span kernels outlasts a test, so the tests that switch it
 * end with the SSE2 set selected.
 */
#include "engine/render/Raster.hpp"
#include "engine/render/RasterSpans.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace puddle {
namespace raster_test {

constexpr uint32_t kRed = PackRgba(255, 0, 0, 255);
constexpr uint32_t kGreen = PackRgba(0, 255, 0, 255);
constexpr uint32_t kBlue = PackRgba(0, 0, 255, 255);
constexpr uint32_t kWhite = PackRgba(255, 255, 255, 255);
// Red and blue are equal here, so the value is the same in both byte orders; tests can clear a
// framebuffer with it, or count against it, without Word.
constexpr uint32_t kBlack = PackRgba(0, 0, 0, 255);

// The colours above are pictures' (bytes R, G, B, A); framebuffers hold drawing words.
uint32_t Word(uint32_t rgba) { return SwapRedBlue(rgba); }
uint32_t At(const Framebuffer& fb, int x, int y) { return SwapRedBlue(fb.At(x, y)); }

// The pixels come row by row from the top, and there must be no more than w * h of them, because
// the copy does not check.
RasterTexture TextureOf(int w, int h, std::initializer_list<uint32_t> straight) {
  Bitmap image(w, h);
  std::copy(straight.begin(), straight.end(), image.pixels.begin());
  return RasterTexture::FromStraight(image);
}

// Places the texture's upper-left corner at (x, y), one texel per pixel. The quad only points to
// the texture, which must outlive it and any queue that plays it.
RasterQuad QuadAt(const RasterTexture& tex, float x, float y, Sampling sampling = Sampling::Nearest) {
  RasterQuad q;
  q.texture = &tex;
  q.source = {0, 0, tex.width, tex.height};
  q.toTarget = Matrix3x2::TRS({x, y}, 0, {1, 1});
  q.sampling = sampling;
  return q;
}

// Compares raw framebuffer words, so a colour whose red and blue differ must go through Word
// first.
int CountNot(const Framebuffer& fb, uint32_t colour) {
  int n = 0;
  for (uint32_t p : fb.Pixels()) n += p != colour;
  return n;
}

// Compares byte by byte, so that a rounding step in one channel is not magnified by its place in
// the word.
void ExpectNear(uint32_t actual, uint32_t expected, int tolerance = 1) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = (actual >> shift) & 0xff, e = (expected >> shift) & 0xff;
    EXPECT_LE(std::abs(a - e), tolerance) << std::hex << "actual " << actual << " expected " << expected;
  }
}

TEST(Raster, PixelAlignedQuadCopiesTexelsExactlyAndTouchesNothingElse) {
  RasterTexture tex = TextureOf(2, 2, {kRed, kGreen, kBlue, kWhite});
  Framebuffer fb(6, 5);
  Raster::Clear(fb, kBlack, fb.Bounds());
  // At a whole-pixel position the pixel centres fall on texel centres, so even bilinear sampling
  // must give exact copies.
  Raster::Draw(fb, QuadAt(tex, 3, 1, Sampling::Bilinear), fb.Bounds());
  EXPECT_EQ(At(fb, 3, 1), kRed);
  EXPECT_EQ(At(fb, 4, 1), kGreen);
  EXPECT_EQ(At(fb, 3, 2), kBlue);
  EXPECT_EQ(At(fb, 4, 2), kWhite);
  EXPECT_EQ(CountNot(fb, kBlack), 4);
}

struct BlendCase {
  const char* name;
  uint32_t straightSrc;
  Color tint;
  uint32_t dst;
  uint32_t expected;
};

TEST(Raster, BlendsOverTheDestinationWithTint) {
  // Source, destination and expected value are picture colours. Half red over blue keeps 255 - 128
  // = 127 of the blue, and alpha stays 255.
  const BlendCase cases[] = {
      {"opaque replaces", kRed, Color::White(), kBlue, kRed},
      {"transparent keeps", PackRgba(255, 0, 0, 0), Color::White(), kBlue, kBlue},
      {"half red over blue", PackRgba(255, 0, 0, 128), Color::White(), kBlue, PackRgba(128, 0, 127, 255)},
      {"tint multiplies", kWhite, Color(1, 0.5f, 0, 1), kBlack, PackRgba(255, 128, 0, 255)},
      {"tint alpha fades", kRed, Color(1, 1, 1, 0.5f), kBlack, PackRgba(128, 0, 0, 255)},
      {"tint alpha zero draws nothing", kRed, Color(1, 1, 1, 0), kGreen, kGreen},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.name);
    RasterTexture tex = TextureOf(1, 1, {c.straightSrc});
    Framebuffer fb(1, 1);
    Raster::Clear(fb, Word(c.dst), fb.Bounds());
    RasterQuad q = QuadAt(tex, 0, 0);
    // The tint has to be premultiplied: white at alpha 0.5 scales every channel by about a half,
    // which takes red from 255 to 128.
    q.tint = PremultipliedRgba(c.tint);
    Raster::Draw(fb, q, fb.Bounds());
    ExpectNear(At(fb, 0, 0), c.expected);
  }
}

TEST(Raster, DrawStaysInsideTheClipRectangle) {
  RasterTexture tex = TextureOf(1, 1, {kRed});
  Framebuffer fb(10, 10);
  Raster::Clear(fb, kBlack, fb.Bounds());
  RasterQuad q = QuadAt(tex, -5, -5);
  // The one texel is stretched from -5 to 15 and covers the whole framebuffer, so only the clip
  // can limit it.
  q.toTarget = Matrix3x2::TRS({-5, -5}, 0, {20, 20});
  Raster::Draw(fb, q, IntRect{2, 3, 4, 5});
  // The clip is x, y, width, height: columns 2 to 5 and rows 3 to 7, 4 * 5 = 20 pixels.
  EXPECT_EQ(CountNot(fb, kBlack), 20);
  EXPECT_EQ(At(fb, 2, 3), kRed);
  EXPECT_EQ(At(fb, 5, 7), kRed);
  EXPECT_EQ(At(fb, 6, 7), kBlack);
  EXPECT_EQ(At(fb, 1, 3), kBlack);
}

TEST(Raster, RotationAndFlipMapTexelsToTheRightPixels) {
  // Two texels, red then green, left to right.
  RasterTexture tex = TextureOf(2, 1, {kRed, kGreen});
  struct Case {
    const char* name;
    Matrix3x2 m;
    std::pair<int, int> red, green;
  };
  // Follow a texel's centre to check a case: red at (0.5, 0.5) turned by 90 degrees is (-0.5,
  // 0.5), and moved by 3 it is (2.5, 0.5), pixel (2, 0).
  const Case cases[] = {
      // 90° turns x into y (framebuffer y grows downwards).
      {"rotated 90", Matrix3x2::TRS({3, 0}, 90, {1, 1}), {2, 0}, {2, 1}},
      {"flipped x", Matrix3x2::TRS({2, 0}, 0, {-1, 1}), {1, 0}, {0, 0}},
      {"scaled 2", Matrix3x2::TRS({0, 0}, 0, {2, 2}), {1, 1}, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Framebuffer fb(4, 4);
    Raster::Clear(fb, kBlack, fb.Bounds());
    RasterQuad q = QuadAt(tex, 0, 0);
    q.toTarget = c.m;
    Raster::Draw(fb, q, fb.Bounds());
    EXPECT_EQ(At(fb, c.red.first, c.red.second), kRed);
    EXPECT_EQ(At(fb, c.green.first, c.green.second), kGreen);
  }
}

TEST(Raster, BilinearMagnificationBlendsNeighbours) {
  RasterTexture tex = TextureOf(2, 1, {kBlack, kWhite});
  Framebuffer fb(8, 4);
  Raster::Clear(fb, Word(kBlue), fb.Bounds());
  RasterQuad q = QuadAt(tex, 0, 0, Sampling::Bilinear);
  q.toTarget = Matrix3x2::TRS({0, 0}, 0, {4, 4});
  Raster::Draw(fb, q, fb.Bounds());
  // Edges clamp to the end texels, the middle rises steadily.
  EXPECT_EQ(At(fb, 0, 1), kBlack);
  EXPECT_EQ(At(fb, 7, 1), kWhite);
  int previous = -1;
  for (int x = 0; x < 8; ++x) {
    int r = PixelR(At(fb, x, 2));
    EXPECT_GE(r, previous);
    previous = r;
  }
  // Pixel x samples at (x + 0.5) / 4 - 0.5 texels. Pixel 3 gives 0.375, about 96, and pixel 4
  // gives 0.625, about 159; the bounds leave room for rounding but exclude nearest sampling.
  EXPECT_GT(PixelR(At(fb, 4, 1)), 60);
  EXPECT_LT(PixelR(At(fb, 3, 1)), 195);
}

// A picture at its own size half a pixel off the grid across, on whole rows down: each pixel
// blends two texels of its own row half and half, and nothing of the row below.
TEST(Raster, BilinearSpanOnAWholeTexelRowTakesNothingFromTheNextRow) {
  const uint32_t kGrey = PackRgba(127, 127, 127, 255);  // (0 + 255) / 2, rounded down as the blend does
  // Black and white alternate so that each neighbouring pair averages to the same grey, while the
  // red second row would tint it if any of it leaked in.
  RasterTexture tex = TextureOf(6, 2,
                                {kBlack, kWhite, kBlack, kWhite, kBlack, kWhite,  //
                                 kRed, kRed, kRed, kRed, kRed, kRed});
  for (auto kernels : {raster_spans::SpanKernels::Portable, raster_spans::SpanKernels::Sse2}) {
    raster_spans::UseKernels(kernels);
    Framebuffer fb(8, 2);
    Raster::Clear(fb, Word(kBlue), fb.Bounds());
    Raster::Draw(fb, QuadAt(tex, 0.5f, 0, Sampling::Bilinear), fb.Bounds());
    // Pixel x blends texels x - 1 and x. Pixels 0 and 6 have their centres on the quad's edges and
    // are left out.
    for (int x = 1; x < 6; ++x) EXPECT_EQ(At(fb, x, 0), kGrey) << "pixel " << x;
    EXPECT_EQ(At(fb, 3, 1), kRed);
  }
  raster_spans::UseKernels(raster_spans::SpanKernels::Sse2);
}

TEST(Raster, MaskLimitsDrawsInsideOrOutside) {
  // Only the first texel marks the mask; the second has alpha 0 and leaves its pixel outside.
  RasterTexture maskShape = TextureOf(2, 1, {kWhite, PackRgba(0, 0, 0, 0)});
  RasterTexture paint = TextureOf(1, 1, {kRed});
  for (MaskTest test : {MaskTest::VisibleInside, MaskTest::VisibleOutside}) {
    Framebuffer fb(2, 1);
    Raster::Clear(fb, kBlack, fb.Bounds());
    Raster::WriteMask(fb, QuadAt(maskShape, 0, 0), 0, fb.Bounds());
    RasterQuad q = QuadAt(paint, 0, 0);
    // The paint covers both pixels, so the mask alone decides which one turns red.
    q.toTarget = Matrix3x2::TRS({0, 0}, 0, {2, 1});
    q.mask = test;
    Raster::Draw(fb, q, fb.Bounds());
    bool inside = test == MaskTest::VisibleInside;
    EXPECT_EQ(At(fb, 0, 0), inside ? kRed : kBlack);
    EXPECT_EQ(At(fb, 1, 0), inside ? kBlack : kRed);
  }
}

TEST(Raster, DegenerateOrInvalidQuadsDrawNothing) {
  RasterTexture tex = TextureOf(1, 1, {kRed});
  Framebuffer fb(4, 4);
  Raster::Clear(fb, kBlack, fb.Bounds());
  // A zero x scale has no inverse to lead from pixels back to texels, a NaN offset compares false
  // with every bound, and a source larger than the texture would reach past its texels.
  RasterQuad zero = QuadAt(tex, 1, 1);
  zero.toTarget = Matrix3x2::TRS({1, 1}, 0, {0, 3});
  RasterQuad nan = QuadAt(tex, 1, 1);
  nan.toTarget.tx = std::nanf("");
  RasterQuad outside = QuadAt(tex, 1, 1);
  outside.source = {0, 0, 2, 2};  // larger than the texture
  for (const RasterQuad& q : {zero, nan, outside}) Raster::Draw(fb, q, fb.Bounds());
  EXPECT_EQ(CountNot(fb, kBlack), 0);
}

TEST(Raster, BandedPlaybackOnThreadsMatchesOneBand) {
  Bitmap picture(16, 12);
  // A fixed seed repeats the same picture and quads on each run, so a failure can be reproduced.
  std::mt19937 rng(3);
  // About two thirds of the pixels are made opaque; the rest keep a random alpha.
  for (uint32_t& p : picture.pixels) p = rng() | (rng() % 3 == 0 ? 0u : 0xff000000u);
  RasterTexture tex = RasterTexture::FromStraight(picture);
  RenderQueue queue;
  // 131 rows do not divide evenly among the three workers used below.
  Framebuffer reference(97, 131), threaded(97, 131);
  queue.Clear(kBlack, reference.Bounds());
  std::uniform_real_distribution<float> pos(-20, 130), angle(-180, 180), scale(0.3f, 4.0f);
  for (int i = 0; i < 60; ++i) {
    RasterQuad q = QuadAt(tex, 0, 0, i % 2 ? Sampling::Bilinear : Sampling::Nearest);
    q.toTarget = Matrix3x2::TRS({pos(rng), pos(rng)}, angle(rng), {scale(rng), scale(rng)});
    q.tint = i % 3 ? 0xffffffffu : PremultipliedRgba(Color(0.5f, 1, 0.2f, 0.7f));
    // The mask sits in the middle of the queue: quads before it must ignore it and quads after it
    // must obey it, so each band has to replay the commands in order.
    if (i == 30) queue.WriteMask(q, 10, reference.Bounds());
    if (i > 30) q.mask = MaskTest::VisibleInside;
    queue.Draw(q, reference.Bounds());
  }
  queue.PlayArea(reference, reference.Bounds());
  RasterWorkers workers(3);
  workers.Play(queue, threaded);
  EXPECT_TRUE(std::ranges::equal(reference.Pixels(), threaded.Pixels()));
  // Two empty frames would be equal as well; this shows that the quads really drew.
  EXPECT_GT(CountNot(reference, kBlack), 1000);
}

}  // namespace raster_test
}  // namespace puddle

namespace puddle {
namespace raster_test {

// Every kind of span (nearest or bilinear, tinted or not, clamped at the source's edges or not,
// upright or turned, inside or outside a mask, solid) over a busy background, with each set of kernels.
TEST(Raster, VectorAndPortableKernelsDrawTheSameBytes) {
  if (!raster_spans::HasSse2Kernels()) GTEST_SKIP() << "no SSE2 kernels in this build";
  Bitmap picture(23, 17);
  std::mt19937 rng(5);
  // A quarter of the pixels get alpha 0 but keep their colour, and the others a random alpha; the
  // next line clears up to 40 of them entirely.
  for (uint32_t& p : picture.pixels) p = rng() & (rng() % 4 == 0 ? 0x00ffffffu : 0xffffffffu);
  for (int i = 0; i < 40; ++i) picture.pixels[rng() % picture.pixels.size()] = 0;
  RasterTexture tex = RasterTexture::FromStraight(picture);
  // The queue is recorded once and played twice, so both sets of kernels get the same random
  // quads.
  RenderQueue queue;
  const IntRect all{0, 0, 131, 97};
  queue.Clear(Word(PackRgba(30, 60, 90, 255)), all);
  std::uniform_real_distribution<float> pos(-30, 140), angle(-180, 180), scale(0.2f, 5.0f);
  for (int i = 0; i < 120; ++i) {
    RasterQuad q = QuadAt(tex, 0, 0, i % 2 ? Sampling::Bilinear : Sampling::Nearest);
    const bool upright = i % 3 == 0;
    q.toTarget = Matrix3x2::TRS({pos(rng), pos(rng)}, upright ? 0 : angle(rng), {scale(rng), scale(rng)});
    // Every fifth quad uses a part inside the picture, where sampling must stop at the source's
    // edge although texels lie beyond it.
    q.source = i % 5 ? IntRect{0, 0, 23, 17} : IntRect{3, 2, 9, 8};
    if (i % 4 == 1) q.tint = PremultipliedRgba(Color(0.9f, 0.4f, 0.7f, 0.3f + (i % 7) / 10.0f));
    if (i == 20 || i == 70) queue.WriteMask(q, 60, all);
    // Here i % 3 also picks the upright quads, so after 20 those get mask value 0; the next loop
    // gives upright quads the other two values.
    if (i > 20) q.mask = static_cast<MaskTest>(i % 3);
    queue.Draw(q, all);
  }
  // Pictures at their own size off the pixel grid (one texel per pixel), some on whole rows (no
  // blend between texel rows), and solid quads, faded, inside or outside the mask.
  for (int i = 0; i < 30; ++i) {
    RasterQuad q = QuadAt(tex, pos(rng), i % 2 ? std::floor(pos(rng)) : pos(rng), Sampling::Bilinear);
    if (i % 3 == 1) q.tint = PremultipliedRgba(Color(0.2f, 0.9f, 0.5f, 0.6f));
    q.mask = static_cast<MaskTest>(i % 3);
    queue.Draw(q, all);
    // No texture is set, which makes this a quad of plain tint. Its sides are 1.8 to 45 pixels
    // long.
    RasterQuad solid;
    solid.toTarget = Matrix3x2::TRS({pos(rng), pos(rng)}, i % 4 ? 0 : angle(rng), {scale(rng) * 9, scale(rng) * 9});
    // Every fifth is opaque; the others have alpha from 0.2 to 0.8, so both replacing and blending
    // are drawn.
    solid.tint = PremultipliedRgba(Color(0.1f, 0.3f, 0.8f, i % 5 ? 0.2f + (i % 7) / 10.0f : 1.0f));
    solid.mask = static_cast<MaskTest>((i / 2) % 3);
    queue.Draw(solid, all);
  }
  Framebuffer portable(131, 97), vector(131, 97);
  // The kernels are chosen when the queue is played, not when it is recorded, so the switch
  // belongs right before each PlayArea.
  raster_spans::UseKernels(raster_spans::SpanKernels::Portable);
  queue.PlayArea(portable, portable.Bounds());
  raster_spans::UseKernels(raster_spans::SpanKernels::Sse2);
  queue.PlayArea(vector, vector.Bounds());
  // ASSERT stops at the first differing pixel and names it, instead of reporting up to 12707 of
  // them.
  for (int y = 0; y < 97; ++y)
    for (int x = 0; x < 131; ++x) ASSERT_EQ(portable.At(x, y), vector.At(x, y)) << x << "," << y;
  EXPECT_GT(CountNot(vector, Word(PackRgba(30, 60, 90, 255))), 5000);
}

}  // namespace raster_test
}  // namespace puddle
