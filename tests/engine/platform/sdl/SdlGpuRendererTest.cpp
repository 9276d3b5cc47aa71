// The GPU path draws what the software rasterizer draws. Checked on Mesa's llvmpipe through SDL's
// offscreen video driver (OpenGL over EGL, no display needed); skipped where no OpenGL renderer
// can be made.
#include "engine/platform/sdl/SdlGpuRenderer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlWindow.hpp"
#include "engine/render/RenderSystem.hpp"
#include "tests/engine/render/ScriptedScene.hpp"

namespace puddle {
namespace {

// A hidden offscreen window with an OpenGL renderer that draws into a texture of the frame's size.
class GpuTarget {
 public:
  GpuTarget(int width, int height) : width_(width), height_(height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      reason_ = std::string("no video: ") + SDL_GetError();
      return;
    }
    video_ = true;
    window_ = SDL_CreateWindow("gpu", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ != nullptr)
      target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (target_ == nullptr) {
      reason_ = std::string("no OpenGL renderer: ") + SDL_GetError();
      return;
    }
    SDL_SetRenderTarget(renderer_, target_);
    try {
      gpu_ = std::make_unique<SdlGpuRenderer>(renderer_);
    } catch (const WindowException& e) {
      reason_ = e.what();
    }
  }
  ~GpuTarget() {
    gpu_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
  }
  // Why there is nothing to draw with, or "".
  const std::string& Missing() const { return reason_; }
  SdlGpuRenderer& Gpu() { return *gpu_; }

  // Draws the frame and reads it back as drawing words.
  std::vector<uint32_t> Draw(const RenderQueue& frame) {
    gpu_->Draw(frame, width_, height_);
    std::vector<uint32_t> pixels(static_cast<size_t>(width_) * height_);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width_ * 4) != 0)
      ADD_FAILURE() << "the frame cannot be read back: " << SDL_GetError();
    return pixels;
  }

 private:
  int width_, height_;
  std::string reason_;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  std::unique_ptr<SdlGpuRenderer> gpu_;
};

// How far a GPU frame is from the software one.
struct Difference {
  int largest = 0;  // the largest channel difference of any pixel
  int far = 0;      // pixels with a channel more than 24 levels off (a different colour, not rounding)
  double mean = 0;  // mean channel difference
  std::string firstFar;
};

Difference Compare(const std::vector<uint32_t>& gpu, const Framebuffer& software) {
  Difference d;
  long long total = 0;
  for (int y = 0; y < software.Height(); ++y)
    for (int x = 0; x < software.Width(); ++x) {
      const uint32_t a = gpu[static_cast<size_t>(y) * software.Width() + x], b = software.At(x, y);
      int worst = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const int delta = std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
        worst = std::max(worst, delta);
        total += delta;
      }
      d.largest = std::max(d.largest, worst);
      if (worst > 24) {
        if (d.far == 0) {
          char text[96];
          std::snprintf(text, sizeof text, "(%d, %d): %08x on the GPU, %08x in software", x, y, a, b);
          d.firstFar = text;
        }
        ++d.far;
      }
    }
  d.mean = static_cast<double>(total) / (4.0 * software.Width() * software.Height());
  return d;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Every frame of the scripted scene drawn on the GPU and in software: the same picture within a
// GPU's rounding. Edges of turned and scaled sprites may fall on the other side of a pixel centre,
// so a few pixels per frame may differ more; a wrong tint, mask, particle or glyph differs in many.
TEST(SdlGpuRenderer, DrawsTheScriptedScenesAsTheSoftwareRasterizerDoes) {
  // The GL driver keeps its memory to the end of the process, which the leak checker reports.
  if (kSanitized) GTEST_SKIP() << "OpenGL drivers run in the optimised builds only";
  constexpr int kW = testing::ScriptedScene::kWidth, kH = testing::ScriptedScene::kHeight;
  GpuTarget target(kW, kH);
  if (!target.Missing().empty()) GTEST_SKIP() << target.Missing();
  Engine engine;
  testing::ScriptedScene scene(engine);
  RenderSystem& rs = RenderSystem::Instance();
  Framebuffer software(kW, kH);
  int worstFar = 0, masked = 0;
  double worstMean = 0;
  for (int frame = 0; frame < testing::ScriptedScene::kFrames; ++frame) {
    scene.Step(frame);
    const RenderQueue& queue = rs.Record(kW, kH);
    software.ForgetShownFrame();
    rs.Software().Draw(queue, software);
    if (frame % 4 != 0) continue;  // every fourth frame is plenty, and llvmpipe is slow
    Difference d = Compare(target.Draw(queue), software);
    EXPECT_LE(d.far, kW * kH / 500) << "frame " << frame << ", first at " << d.firstFar;
    EXPECT_LT(d.mean, 1.0) << "frame " << frame;
    worstFar = std::max(worstFar, d.far);
    worstMean = std::max(worstMean, d.mean);
    if (queue.WritesMask()) ++masked;
  }
  EXPECT_GT(masked, 20) << "the frames draw sprite masks";
  RecordProperty("most_far_pixels", worstFar);
  RecordProperty("worst_mean_x1000", static_cast<int>(worstMean * 1000));
}

RenderQueue TwoSprites(const RasterTexture& a, const RasterTexture& b) {
  RenderQueue q;
  q.Clear(0xff102030u, {0, 0, 64, 64});
  for (const RasterTexture* t : {&a, &b}) {
    RasterQuad quad;
    quad.texture = t;
    quad.source = {0, 0, t->width, t->height};
    quad.toTarget = Matrix3x2{2, 0, 0, 2, t == &a ? 4.0f : 30.0f, 10};
    q.Draw(quad, {0, 0, 64, 64});
  }
  return q;
}

// A texture goes to the GPU when it is first drawn and again only when its texels change.
TEST(SdlGpuRenderer, UploadsATextureOnceAndAgainOnlyWhenItChanges) {
  if (kSanitized) GTEST_SKIP() << "OpenGL drivers run in the optimised builds only";
  GpuTarget target(64, 64);
  if (!target.Missing().empty()) GTEST_SKIP() << target.Missing();
  RasterTexture a = RasterTexture::Solid(8, 8, 0xff0000ffu), b = RasterTexture::Solid(4, 4, 0x8000ff00u);
  std::vector<uint32_t> first = target.Draw(TwoSprites(a, b));
  EXPECT_EQ(target.Gpu().Uploads(), 2);
  target.Draw(TwoSprites(a, b));
  EXPECT_EQ(target.Gpu().Uploads(), 2);
  a.texels.assign(a.texels.size(), 0xff00ff00u);  // now green
  a.Touch();
  std::vector<uint32_t> changed = target.Draw(TwoSprites(a, b));
  EXPECT_EQ(target.Gpu().Uploads(), 3);
  EXPECT_EQ(target.Gpu().TextureCount(), 2u);
  EXPECT_EQ(first[20 * 64 + 10], 0xffff0000u);    // red then
  EXPECT_EQ(changed[20 * 64 + 10], 0xff00ff00u);  // green now
}

// The window draws on the GPU when told to (or when its renderer is a real GPU), else on the CPU;
// on the GPU, a frame that is the one shown is not drawn again.
TEST(SdlGpuRenderer, TheWindowChoosesItsPathAndDrawsOnlyChangedFrames) {
  if (kSanitized) GTEST_SKIP() << "OpenGL drivers run in the optimised builds only";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions options;
  options.width = 64;
  options.height = 64;
  options.vsync = false;
  // Offscreen OpenGL is llvmpipe: left to itself the window draws on the CPU.
  for (const auto& [forced, gpu] : {std::pair{"", false}, {"software", false}, {"gpu", true}}) {
    setenv("PUDDLE_RENDERER", forced, 1);
    std::unique_ptr<SdlWindow> window;
    try {
      window = std::make_unique<SdlWindow>(options);
    } catch (const WindowException& e) {
      unsetenv("PUDDLE_RENDERER");
      unsetenv("SDL_VIDEODRIVER");
      GTEST_SKIP() << "no offscreen window: " << e.what();
    }
    EXPECT_EQ(window->UsesGpu(), gpu) << "PUDDLE_RENDERER=" << forced;
    if (!window->UsesGpu()) continue;
    RasterTexture a = RasterTexture::Solid(8, 8, 0xff0000ffu), b = RasterTexture::Solid(4, 4, 0x8000ff00u);
    RenderQueue frame = TwoSprites(a, b);
    window->Present(frame);
    window->Present(frame);
    EXPECT_EQ(window->Gpu()->FramesDrawn(), 1);
    a.Touch();
    window->Present(TwoSprites(a, b));
    EXPECT_EQ(window->Gpu()->FramesDrawn(), 2);
  }
  unsetenv("PUDDLE_RENDERER");
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace puddle
