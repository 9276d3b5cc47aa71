#pragma once
// The desktop backend: an SDL window the frame is drawn into, mouse and touch input, the display's
// pace, the system browser for outside pages and a web view overlay for pages shown in the game.
#include <memory>
#include <string>

#include "engine/platform/Platform.hpp"
#include "engine/platform/sdl/OverlayWebView.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"

namespace puddle {

class SdlPlatform : public Platform {
 public:
  // Throws WindowException when no window can be opened.
  explicit SdlPlatform(const PlatformOptions& options);
  ~SdlPlatform() override;

  std::string Name() const override { return "sdl"; }
  bool IsHeadless() const override { return false; }
  bool PumpEvents() override;
  float NextFrameDelta() override;
  void Present() override;
  void OpenUrl(const std::string& url) override;
  WebView* GetWebView() override { return webView_.get(); }

  SdlWindow& Window() { return *window_; }
  long long PresentedFrames() const { return presented_; }
  // How often the game went to sleep because its window could not be seen.
  int UnseenPauses() const { return unseenPauses_; }

 protected:
  void ApplyKiosk() override;

 private:
  void SyncWebView();
  bool SleepWhileUnseen();

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<OverlayWebView> webView_;
  uint64_t lastTick_ = 0;
  long long presented_ = 0;
  bool hadFocus_ = false;
  int unseenPauses_ = 0;
  bool fullscreenOption_ = false;
};

// Makes "sdl" available to CreatePlatform (the program's default backend).
void RegisterSdlPlatform();

// The lines of a message that the X server's core fonts can draw (Latin-1 at most): SDL's own
// message box on X11 draws with them, and a Japanese line there comes out as garbage. All of the
// text when no line would remain.
std::string LinesForCoreFonts(const std::string& text);

}  // namespace puddle
