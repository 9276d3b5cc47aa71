#pragma once
// The platform backend: where frames come from and go to, and the services of the device
// (open an address in the browser, the web view, the persistent data folder, quitting, usage
// reporting switches). `headless` serves tests and automation; the desktop backend adds a window.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace puddle {

struct PlatformOptions {
  int screenWidth = 1278;
  int screenHeight = 2048;
  bool screenGiven = false;  // --screen was passed
  bool fullscreen = false;
  std::string title = "puddle";
  std::string iconPath;  // PNG for the window's icon, if any
  bool kiosk = false;    // --kiosk: kiosk mode for the whole run
};

// A page shown over the game in a rectangle of the screen.
class WebView {
 public:
  virtual ~WebView() = default;
  virtual void Show(const std::string& url, Rect screenRect) = 0;
  virtual void SetRect(Rect screenRect) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void Close() = 0;
  virtual bool IsVisible() const = 0;
  virtual std::string CurrentUrl() const = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual std::string Name() const = 0;
  virtual bool IsHeadless() const = 0;
  // Moves device events into Input; false once the user closed the window.
  virtual bool PumpEvents() = 0;
  // The length of the next frame in seconds (measured in the window, fixed headless).
  virtual float NextFrameDelta() = 0;
  // Shows the rendered frame (and paces the loop to the display).
  virtual void Present() {}
  // Calls `frame` until it returns false. In a browser each animation frame calls it instead and
  // this never returns: control goes back to the browser without unwinding, no destructor of the
  // callers runs and their stack is reused by the frames, so `frame` may capture only values and
  // pointers to objects on the heap.
  virtual void RunLoop(const std::function<bool()>& frame);

  // Opens an address in the system browser. Callers check the address first.
  virtual void OpenUrl(const std::string& url);
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  // The page overlay, or null when the platform has none.
  virtual WebView* GetWebView() { return nullptr; }

  std::filesystem::path PersistentDataPath() const { return persistentDataPath_; }
  void SetPersistentDataPath(std::filesystem::path path) { persistentDataPath_ = std::move(path); }
  // A file in the persistent data folder was written or removed. Where that folder is a copy of
  // storage kept elsewhere (a browser's), the platform writes the copy back.
  virtual void PersistentDataChanged() {}

  // Kiosk mode (for a child alone with the device): full screen, no pointer, and the window's close
  // button only asks the game (TakeCloseRequest) instead of ending the run. On while either the
  // game's setting or the run's option (PlatformOptions::kiosk) asks for it.
  void SetKioskSetting(bool on);
  bool Kiosk() const { return kioskSetting_ || kioskOption_; }
  bool KioskByOption() const { return kioskOption_; }
  // The window's close button, pressed in kiosk mode: the game may take it in the frame that
  // follows; a press nobody took then is gone (a child's close in a game is not kept for later).
  void PressCloseButton();
  bool TakeCloseRequest();

  // Usage analytics and performance reporting: the game has none, and switches whatever exists off.
  std::map<std::string, bool>& Flags() { return flags_; }

 protected:
  // Shows kiosk mode on the device (full screen, pointer) after it changed.
  virtual void ApplyKiosk() {}
  void SetKioskOption(bool on) { kioskOption_ = on; }
  std::vector<std::string> openedUrls_;

 private:
  std::filesystem::path persistentDataPath_;
  bool kioskSetting_ = false;
  bool kioskOption_ = false;
  long long closePressedFrame_ = -1;
  std::map<std::string, bool> flags_{{"analytics", false}, {"performanceReporting", false}};
};

class RedrawCheck;

// Runs frames as fast as it can with a fixed step; keeps what it is asked to show. With
// PUDDLE_VERIFY_REDRAW=FOLDER it checks every frame's partial redraw (RedrawCheck).
class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(const PlatformOptions& options, float frameDelta = 1.0f / 60.0f);
  ~HeadlessPlatform() override;
  std::string Name() const override { return "headless"; }
  bool IsHeadless() const override { return true; }
  bool PumpEvents() override { return true; }
  float NextFrameDelta() override { return frameDelta_; }
  void Present() override;
  void OpenUrl(const std::string& url) override;
  WebView* GetWebView() override { return webView_.get(); }

 private:
  float frameDelta_;
  std::unique_ptr<WebView> webView_;
  std::unique_ptr<RedrawCheck> redrawCheck_;
};

// Whether an address may be handed to the system browser: web and mail addresses only, so that
// content can never start programs or open local files.
bool IsOpenableUrl(const std::string& url);

// Backends other than headless register a factory under a name ("sdl").
using PlatformFactory = std::function<std::unique_ptr<Platform>(const PlatformOptions&)>;
void RegisterPlatform(const std::string& name, PlatformFactory factory);
std::unique_ptr<Platform> CreatePlatform(const std::string& name, const PlatformOptions& options);
bool HasPlatform(const std::string& name);

// A message for the player before any window is open (a backend's message box); returns whether
// it could be shown.
using MessageBoxFunction = std::function<bool(const std::string& title, const std::string& text)>;
void RegisterMessageBox(const std::string& name, MessageBoxFunction show);
bool ShowMessageBox(const std::string& name, const std::string& title, const std::string& text);

}  // namespace puddle
