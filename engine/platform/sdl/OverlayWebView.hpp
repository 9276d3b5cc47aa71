#pragma once
// The desktop web view: pages are shown by a helper program (puddle-webview, GTK + WebKit) in an
// undecorated window kept over the page's rectangle of the game window. The game never links the
// web engine, so its start-up and memory stay small and a crash of the page cannot end the game.
// The helper starts on the first page; commands go over a pipe that is never waited on (the
// frame loop must not stall), and a helper that is missing or cannot start leaves the pages to
// the system browser.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/sdl/OverlayProtocol.hpp"

namespace puddle {

// Where the game window is on the desktop and how its frame maps onto it.
struct WindowGeometry {
  int x = 0, y = 0;                       // top-left of the window's drawing area, desktop coordinates
  int width = 1, height = 1;              // its size in desktop coordinates (window points)
  int renderWidth = 1, renderHeight = 1;  // the frame the game draws (render pixels)
  bool shown = true;                      // false while the window is minimised or hidden
};

// A rectangle of the game's frame (render pixels, origin bottom-left, like touches and the
// screen) as a desktop rectangle (origin top-left), clipped to the window.
overlay::ScreenRect RenderRectToScreen(Rect renderRect, const WindowGeometry& window);

// A rectangle given for a frame of one size, in the same place of a frame of another size.
Rect ScaleRectToFrame(Rect rect, int fromWidth, int fromHeight, int toWidth, int toHeight);

struct OverlayOptions {
  std::filesystem::path helperPath;
  std::vector<std::string> arguments;  // after the program name
};

class OverlayWebView : public WebView {
 public:
  // `openInBrowser` shows pages when there is no helper.
  OverlayWebView(OverlayOptions options, std::function<void(const std::string&)> openInBrowser);
  ~OverlayWebView() override;
  OverlayWebView(const OverlayWebView&) = delete;
  OverlayWebView& operator=(const OverlayWebView&) = delete;

  void Show(const std::string& url, Rect screenRect) override;
  void SetRect(Rect screenRect) override;
  void SetVisible(bool visible) override;
  void Close() override;
  bool IsVisible() const override { return visible_; }
  std::string CurrentUrl() const override { return url_; }

  // Once a frame: follows the window, sends what changed, reads the helper's reports.
  void Sync(const WindowGeometry& window);

  bool HelperRunning() const { return pid_ > 0; }
  bool UsingBrowser() const { return browserFallback_; }
  // The last page the helper reported loaded (empty until then).
  const std::string& LoadedUrl() const { return loadedUrl_; }

  // The helper of the running program: beside it (a build tree), else in
  // <prefix>/libexec/<program name>/ with the program in <prefix>/bin (an installed game).
  static std::filesystem::path DefaultHelperPath();
  static std::filesystem::path HelperPathFor(const std::filesystem::path& program);

 private:
  void PlaceAt(Rect rect);
  void StartHelper();
  void StopHelper();
  void HelperLost(const std::string& why);
  void Push();
  void Queue(const overlay::Command& command);
  void Flush();
  void ReadReports();
  void Report(const overlay::Status& status);

  OverlayOptions options_;
  std::function<void(const std::string&)> openInBrowser_;

  // What the game asked for.
  std::string url_;
  Rect rect_;
  int rectFrameWidth_ = 0, rectFrameHeight_ = 0;  // the screen's size when rect_ was given
  bool visible_ = false;
  WindowGeometry window_;
  bool haveWindow_ = false;

  // The helper and what it was told.
  pid_t pid_ = -1;
  int toHelper_ = -1;
  int fromHelper_ = -1;
  std::string pending_;
  std::string received_;
  std::string sentUrl_;
  overlay::ScreenRect sentRect_;
  bool sentVisible_ = false;
  bool helperHasPage_ = false;
  bool helperReady_ = false;  // it said "ready": it started
  std::string loadedUrl_;
  int starts_ = 0;
  bool browserFallback_ = false;
};

}  // namespace puddle
