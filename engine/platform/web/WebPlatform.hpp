#pragma once
// The browser backend (the page built with emscripten): the SDL window is the page's canvas, the
// browser calls each frame from its animation frames, outside pages open in a new tab, pages shown
// in the game sit in a frame over the canvas, and the persistent data folder is kept in the
// browser's own storage.
#include <memory>
#include <vector>

#include "engine/platform/Platform.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"

namespace puddle {

class WebPlatform : public Platform {
 public:
  // Throws WindowException when the canvas cannot be drawn on.
  explicit WebPlatform(const PlatformOptions& options);
  ~WebPlatform() override;

  std::string Name() const override { return "web"; }
  bool IsHeadless() const override { return false; }
  bool PumpEvents() override;
  float NextFrameDelta() override;
  void Present() override;
  void RunLoop(const std::function<bool()>& frame) override;
  void OpenUrl(const std::string& url) override;
  WebView* GetWebView() override { return webView_.get(); }
  void PersistentDataChanged() override;
  // One frame of the loop given to RunLoop (called by the browser).
  void RunOneFrame();
  // How long the frames took to make since the last reset (milliseconds of the page's thread),
  // and the time from each frame's start to the next one's (the pace the page keeps: a GPU's work
  // and the browser's own show there, not in the first).
  const std::vector<float>& FrameTimes() const { return frameTimes_; }
  const std::vector<float>& FrameIntervals() const { return frameIntervals_; }
  void ResetFrameTimes() {
    frameTimes_.clear();
    frameIntervals_.clear();
    lastFrameStartMs_ = 0;
  }

 private:
  void UpdateScreen();

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<WebView> webView_;
  std::function<bool()> frame_;
  double lastFrameMs_ = 0;
  double lastFrameStartMs_ = 0;
  std::vector<float> frameTimes_;
  std::vector<float> frameIntervals_;
};

// Makes "web" available to CreatePlatform.
void RegisterWebPlatform();

}  // namespace puddle
