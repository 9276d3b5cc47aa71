// Rendering speed: one frame of 300 sprites at 720 × 1152 through the software rasterizer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/render/Raster.hpp"
#include "engine/render/RasterSpans.hpp"

namespace {

using namespace puddle;

// A slime-sized picture: a soft-edged blob with transparent surroundings, like the baked atlases.
Bitmap BlobBitmap(int w, int h, uint32_t rgb) {
  Bitmap image(w, h);
  const float cx = w * 0.5f, cy = h * 0.55f, rx = w * 0.45f, ry = h * 0.42f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = Mathf::Clamp01((1.0f - d) * 20.0f);
      image.At(x, y) = (rgb & 0xffffffu) | (static_cast<uint32_t>(a * 255) << 24);
    }
  return image;
}

struct SpriteScene {
  RasterTexture atlas;
  std::vector<RasterQuad> quads;
};

// 300 sprites from 256 × 240 texel pictures shown at the 720-pixel-wide screen's scale (0.56),
// a third rotated and a third tinted, spread over the whole screen. `sizeSpread` false: every
// sprite is a whole slime body (± 40 %), seven screens of overdraw; true: sizes like the parts of
// a slime drawing (face parts, cheeks, bodies), from an eighth of a body to a whole one.
SpriteScene MakeScene(int width, int height, bool sizeSpread) {
  SpriteScene scene;
  Bitmap atlas(512, 480);
  const uint32_t colours[4] = {0x00f0c040u, 0x0040a0f0u, 0x0060e060u, 0x00ffffffu};
  for (int i = 0; i < 4; ++i) {
    Bitmap blob = BlobBitmap(256, 240, colours[i]);
    int ox = (i % 2) * 256, oy = (i / 2) * 240;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 256; ++x) atlas.At(ox + x, oy + y) = blob.At(x, y);
  }
  scene.atlas = RasterTexture::FromStraight(atlas);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> ux(0, static_cast<float>(width)), uy(0, static_cast<float>(height));
  std::uniform_real_distribution<float> us(0.56f * 0.6f, 0.56f * 1.4f), ur(-180, 180);
  for (int i = 0; i < 300; ++i) {
    RasterQuad q;
    q.texture = &scene.atlas;
    q.source = {(i % 2) * 256, ((i / 2) % 2) * 240, 256, 240};
    float scale = sizeSpread ? 0.56f * std::pow(2.0f, -3.0f * static_cast<float>(i % 7) / 6.0f) : us(rng);
    float angle = (i % 3 == 0) ? ur(rng) : 0.0f;
    // Local texel space centred on the pivot, then rotated, scaled and placed.
    Matrix3x2 pivot = Matrix3x2::TRS({-128, -120}, 0, {1, 1});
    q.toTarget = Matrix3x2::TRS({ux(rng), uy(rng)}, angle, {scale, scale}) * pivot;
    q.tint = (i % 3 == 1) ? PremultipliedRgba(Color(1.0f, 0.8f, 0.6f, 0.9f)) : 0xffffffffu;
    q.sampling = Sampling::Bilinear;
    scene.quads.push_back(q);
  }
  return scene;
}

void RunFrames(benchmark::State& state, bool sizeSpread) {
  const int width = 720, height = 1152;
  SpriteScene scene = MakeScene(width, height, sizeSpread);
  Framebuffer fb(width, height);
  RasterWorkers workers(static_cast<int>(state.range(0)));
  RenderQueue queue;
  for (auto _ : state) {
    queue.Reset();
    queue.Clear(0xff302820u, fb.Bounds());
    for (const RasterQuad& q : scene.quads) queue.Draw(q, fb.Bounds());
    workers.Play(queue, fb);
    benchmark::DoNotOptimize(fb.Pixels().data());
  }
  state.counters["threads"] = workers.ThreadCount();
}

void BM_Frame300Sprites(benchmark::State& state) { RunFrames(state, true); }
void BM_Frame300SlimeBodies(benchmark::State& state) { RunFrames(state, false); }
// Argument: raster threads (0 = the machine's choice, at most 4).
BENCHMARK(BM_Frame300Sprites)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame300SlimeBodies)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

// One span kind over a whole 1278 × 2048 screen, with each set of kernels (arg 1: 0 SSE2,
// 1 portable): arg 0 picks the span: 0 an upright bilinear background (a 1179-wide picture scaled
// up, as on a tablet), 1 the same tinted, 2 turned by 10° and tinted, 3 a nearest copy.
void BM_SpanKindFullScreen(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  raster_spans::UseKernels(state.range(1) == 0 ? raster_spans::SpanKernels::Sse2 : raster_spans::SpanKernels::Portable);
  Bitmap picture(1179, 1890);
  std::mt19937 rng(3);
  for (uint32_t& p : picture.pixels) p = 0xff000000u | (rng() & 0x00ffffffu);
  RasterTexture texture = RasterTexture::FromStraight(picture);
  Framebuffer fb(1278, 2048);
  RasterQuad q;
  q.texture = &texture;
  q.source = {0, 0, 1179, 1890};
  q.sampling = kind == 3 ? Sampling::Nearest : Sampling::Bilinear;
  q.toTarget = kind == 2 ? Matrix3x2::TRS({600, 1000}, 10, {1.09f, 1.09f}) * Matrix3x2::TRS({-590, -945}, 0, {1, 1})
                         : Matrix3x2::TRS({0, 0}, 0, {1278.0f / 1179, 2048.0f / 1890});
  if (kind == 1 || kind == 2) q.tint = PremultipliedRgba(Color(1.0f, 0.8f, 0.6f, 0.9f));
  for (auto _ : state) {
    Raster::Draw(fb, q, fb.Bounds());
    benchmark::DoNotOptimize(fb.Row(0));
  }
  state.counters["ns/pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1278 * 2048,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  raster_spans::UseKernels(raster_spans::SpanKernels::Sse2);
}
BENCHMARK(BM_SpanKindFullScreen)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

// ---- Start-up: from nothing to the first drawn frame of a small scene ----

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/RasterSpans.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/samples/RenderSamples.hpp"
#include "engine/samples/SampleTypes.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/ui/UiTypes.hpp"

namespace {

// In this process: engine and catalog up, the demo scene loaded, one frame stepped and drawn.
void BM_LoadDemoSceneAndDrawFirstFrame(benchmark::State& state) {
  static bool registered = [] {
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterRenderSampleTypes();
    RegisterSampleTypes();
    return true;
  }();
  (void)registered;
  Screen::SetSize(720, 1152);
  for (auto _ : state) {
    try {
      Engine engine;
      Catalog catalog;
      RegisterRenderCatalogKinds(catalog);
      catalog.AddRoot(SLIME_CONTENT_SOURCE_DIR "/samples");
      catalog.LoadScene("RenderDemo", LoadSceneMode::Single);
      engine.Step(1.0f / 60.0f);
      const Framebuffer& frame = RenderSystem::Instance().RenderScreen();
      benchmark::DoNotOptimize(frame.Pixels().data());
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
}
BENCHMARK(BM_LoadDemoSceneAndDrawFirstFrame)->Unit(benchmark::kMillisecond);

// The whole program in a window: process start, window, scene, first presented frame, exit.
// Needs a display (DISPLAY set, e.g. under xvfb-run).
void BM_ProcessStartToFirstPresentedFrame(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  std::filesystem::path app =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "slime-parade";
  if (display == nullptr || !std::filesystem::exists(app)) {
    state.SkipWithError("needs DISPLAY and the built slime-parade");
    return;
  }
  for (auto _ : state) {
    pid_t pid = fork();
    if (pid == 0) {
      execl(app.c_str(), app.c_str(), "--scene", "RenderDemo", "--frames", "1", "--screen", "720x1152", "--log-level", "error",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("slime-parade failed");
      return;
    }
  }
}
BENCHMARK(BM_ProcessStartToFirstPresentedFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
