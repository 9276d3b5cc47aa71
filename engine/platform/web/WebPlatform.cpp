#include "engine/platform/web/WebPlatform.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/web/WebFrameView.hpp"
#include "engine/render/RenderSystem.hpp"

namespace puddle {
namespace {

// The canvas's size in CSS pixels (the page's style makes it fill the screen).
void CanvasCssSize(double& width, double& height) {
  if (emscripten_get_element_css_size("#canvas", &width, &height) != EMSCRIPTEN_RESULT_SUCCESS || width < 1 || height < 1) {
    width = 390;
    height = 844;
  }
}

// A hidden tab shows nothing and must not sound either; the browser stops the animation frames.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  AudioSystem::Current().SetOutputPaused(event->hidden != 0);
  return EM_FALSE;
}

void RunFrame(void* platform) {
  auto* self = static_cast<WebPlatform*>(platform);
  self->RunOneFrame();
}

}  // namespace

WebPlatform::WebPlatform(const PlatformOptions& options) {
  WindowOptions w;
  w.title = options.title;
  double cssWidth = 0, cssHeight = 0;
  CanvasCssSize(cssWidth, cssHeight);
  w.width = options.screenGiven ? options.screenWidth : static_cast<int>(std::lround(cssWidth));
  w.height = options.screenGiven ? options.screenHeight : static_cast<int>(std::lround(cssHeight));
  w.hostPaces = true;
  w.windowPixels = false;
  // The loop exists before the window: SDL's renderer sets its timing when it starts. Frames do
  // nothing until RunLoop hands over the game's frame.
  emscripten_set_main_loop_arg(RunFrame, this, 0, 0);
  window_ = std::make_unique<SdlWindow>(w);
  // The browser's animation frames pace the loop, whatever the renderer asked for: a renderer
  // without vsync (the software frames' copy) switches SDL's loop to timeouts, which run
  // unpaced and out of step with the display.
  emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  webView_ = std::make_unique<WebFrameView>();
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
  Screen::SetDpi(static_cast<float>(96.0 * emscripten_get_device_pixel_ratio()));
  UpdateScreen();
}

WebPlatform::~WebPlatform() = default;

// The safe area comes from the page's CSS (env(safe-area-inset-*), read into the probe element's
// padding by the page), in render pixels with the origin at the bottom-left.
void WebPlatform::UpdateScreen() {
  const int w = window_->RenderWidth(), h = window_->RenderHeight();
  if (Screen::Width() != w || Screen::Height() != h) Screen::SetSize(w, h);
  double cssWidth = 0, cssHeight = 0;
  CanvasCssSize(cssWidth, cssHeight);
  double insets[4] = {0, 0, 0, 0};  // top, right, bottom, left in CSS pixels
  EM_ASM(
      {
        const probe = document.getElementById('safe-area');
        if (!probe) return;
        const style = getComputedStyle(probe);
        const px = (v) = > parseFloat(v) || 0;
        HEAPF64[($0 >> 3) + 0] = px(style.paddingTop);
        HEAPF64[($0 >> 3) + 1] = px(style.paddingRight);
        HEAPF64[($0 >> 3) + 2] = px(style.paddingBottom);
        HEAPF64[($0 >> 3) + 3] = px(style.paddingLeft);
      },
      insets);
  const double sx = w / cssWidth, sy = h / cssHeight;
  const float left = static_cast<float>(insets[3] * sx), right = static_cast<float>(insets[1] * sx);
  const float top = static_cast<float>(insets[0] * sy), bottom = static_cast<float>(insets[2] * sy);
  Screen::SetSafeArea({left, bottom, std::max(0.0f, w - left - right), std::max(0.0f, h - top - bottom)});
}

bool WebPlatform::PumpEvents() {
  const bool open = window_->PumpEvents();
  UpdateScreen();
  return open;
}

float WebPlatform::NextFrameDelta() {
  const double now = emscripten_get_now();
  float delta = 1.0f / 60.0f;
  if (lastFrameMs_ > 0) delta = static_cast<float>((now - lastFrameMs_) / 1000.0);
  lastFrameMs_ = now;
  // A tab that was away (its frames stopped) does not throw the game forward by the time away.
  return std::clamp(delta, 0.0f, 0.1f);
}

// Through WebGL: drawn there where the window draws on the GPU, else drawn on the CPU and sent
// as one texture.
void WebPlatform::Present() {
  RenderSystem& system = RenderSystem::Instance();
  if (window_->UsesGpu()) window_->Present(system.Record(window_->RenderWidth(), window_->RenderHeight()));
  else window_->Present(system.Render(window_->FrameTarget()));
}

void WebPlatform::RunOneFrame() {
  if (!frame_) return;
  const double start = emscripten_get_now();
  const bool more = frame_();
  // A test reads these while a game plays; a long session keeps the last minute's.
  for (auto* times : {&frameTimes_, &frameIntervals_})
    if (times->size() >= 3600) times->erase(times->begin(), times->begin() + 1800);
  frameTimes_.push_back(static_cast<float>(emscripten_get_now() - start));
  if (lastFrameStartMs_ > 0) frameIntervals_.push_back(static_cast<float>(start - lastFrameStartMs_));
  lastFrameStartMs_ = start;
  if (!more) {
    emscripten_cancel_main_loop();
    frame_ = nullptr;
    EM_ASM({
      if (Module.onGameEnded) Module.onGameEnded();
    });
  }
}

void WebPlatform::RunLoop(const std::function<bool()>& frame) {
  frame_ = frame;
  // From now on every animation frame of the browser runs one. This throws back to the browser
  // through main without unwinding: the callers' stack frames are gone (see Platform::RunLoop).
  emscripten_exit_with_live_runtime();
}

void WebPlatform::OpenUrl(const std::string& url) {
  openedUrls_.push_back(url);
  if (!IsOpenableUrl(url)) {
    Log::Warning("Not opening '" + url + "': only web and mail addresses go to the browser.");
    return;
  }
  // A new tab that cannot reach back into the game's page.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
}

// The folder lives in memory (IDBFS); after each change it is written back to IndexedDB. One write
// at a time: a change during a write is written by the next one.
void WebPlatform::PersistentDataChanged() {
  EM_ASM({
    const store = Module.persistentStore || (Module.persistentStore = {busy : false, again : false});
    const sync = () = > {
      store.busy = true;
      FS.syncfs(
          false, (error) = > {
            if (error) console.warn('The saved game could not be written to the browser storage: ' + error);
            store.busy = false;
            if (store.again) {
              store.again = false;
              sync();
            } else if (Module.onPersistentDataWritten) {
              Module.onPersistentDataWritten();
            }
          });
    };
    if (store.busy) store.again = true;
    else sync();
  });
}

void RegisterWebPlatform() {
  RegisterPlatform(
      "web", [](const PlatformOptions& options) -> std::unique_ptr<Platform> { return std::make_unique<WebPlatform>(options); });
}

}  // namespace puddle
