/*
 * Picks a backend by name and supplies the behaviour that backends share. Factories and message
 * boxes are registered in two tables keyed by name, and CreatePlatform looks there for everything
 * but the built-in headless backend. The base class keeps the kiosk switches and the frame of the
 * last close press, which it compares with the engine's frame counter. The headless backend
 * records requests instead of acting on them.
 */
#include "engine/platform/Platform.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Engine.hpp"
#include "engine/core/Exception.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RedrawCheck.hpp"

namespace puddle {
namespace {

// The table is built at the first call, so a registration made during another file's static
// initialisation finds it ready.
std::map<std::string, PlatformFactory>& Factories() {
  static std::map<std::string, PlatformFactory> factories;
  return factories;
}

// Remembers what it was asked to show, so that runs and tests can check it.
class RecordingWebView : public WebView {
 public:
  void Show(const std::string& url, Rect rect) override {
    url_ = url;
    rect_ = rect;
    visible_ = true;
    Log::Info("Web view shows " + url);
  }
  void SetRect(Rect rect) override { rect_ = rect; }
  void SetVisible(bool visible) override { visible_ = visible; }
  void Close() override {
    visible_ = false;
    url_.clear();
  }
  bool IsVisible() const override { return visible_; }
  std::string CurrentUrl() const override { return url_; }

 private:
  std::string url_;
  Rect rect_;
  bool visible_ = false;
};

}  // namespace

bool IsOpenableUrl(const std::string& url) {
  std::string lower = url;
  // Only this copy is lowered, so an upper-case scheme passes too. The unsigned char matters
  // because std::tolower is undefined for most negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
  bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  return scheme && clean && url.size() < 4096;
}

void Platform::OpenUrl(const std::string& url) {
  openedUrls_.push_back(url);
  Log::Info("Open in browser: " + url);
}

void Platform::RunLoop(const std::function<bool()>& frame) {
  while (frame()) {
  }
}

HeadlessPlatform::HeadlessPlatform(const PlatformOptions& options, float frameDelta)
    : frameDelta_(frameDelta), webView_(std::make_unique<RecordingWebView>()) {
  Screen::SetSize(options.screenWidth, options.screenHeight);
  SetKioskOption(options.kiosk);
  // An empty variable counts as unset; without the check object Present does nothing.
  if (const char* folder = std::getenv("PUDDLE_VERIFY_REDRAW"); folder != nullptr && *folder != '\0')
    redrawCheck_ = std::make_unique<RedrawCheck>(folder);
}

HeadlessPlatform::~HeadlessPlatform() {
  if (redrawCheck_) Log::Info("Redraw check: " + std::to_string(redrawCheck_->FramesCompared()) + " frames compared");
}

void HeadlessPlatform::Present() {
  // A false result ends the run through the engine with 3; without a current engine it is dropped.
  if (redrawCheck_ && !redrawCheck_->Frame() && Engine::HasCurrent()) Engine::Current().RequestQuit(3);
}

void HeadlessPlatform::OpenUrl(const std::string& url) {
  openedUrls_.push_back(url);  // never leaves the machine in a headless run
  Log::Info("Headless: asked to open " + url);
}

void Platform::PressCloseButton() { closePressedFrame_ = Time::FrameCount(); }

bool Platform::TakeCloseRequest() {
  // Pressed before this frame began (events come in between frames), or during it.
  const bool fresh = closePressedFrame_ >= 0 && Time::FrameCount() - closePressedFrame_ <= 1;
  // For a press in frame 10, a call in frame 10 or 11 gets true; in frame 12 the difference is 2
  // and it gets false. Either way the press is cleared, so it is answered once.
  closePressedFrame_ = -1;
  return fresh;
}

void Platform::SetKioskSetting(bool on) {
  const bool was = Kiosk();
  kioskSetting_ = on;
  // Compares the combined state: with the kiosk option on, Kiosk() stays true and ApplyKiosk is
  // not called.
  if (Kiosk() != was) ApplyKiosk();
}

void RegisterPlatform(const std::string& name, PlatformFactory factory) { Factories()[name] = std::move(factory); }

namespace {
std::map<std::string, MessageBoxFunction>& MessageBoxes() {
  static std::map<std::string, MessageBoxFunction> boxes;
  return boxes;
}
}  // namespace

void RegisterMessageBox(const std::string& name, MessageBoxFunction show) { MessageBoxes()[name] = std::move(show); }

bool ShowMessageBox(const std::string& name, const std::string& title, const std::string& text) {
  auto it = MessageBoxes().find(name);
  // An unregistered name gives false without calling anything.
  return it != MessageBoxes().end() && it->second(title, text);
}

bool HasPlatform(const std::string& name) { return name == "headless" || Factories().count(name) > 0; }

std::unique_ptr<Platform> CreatePlatform(const std::string& name, const PlatformOptions& options) {
  // Tested before the table, so a factory registered as "headless" is not used.
  if (name == "headless") return std::make_unique<HeadlessPlatform>(options);
  auto it = Factories().find(name);
  if (it == Factories().end()) throw InvalidOperationException("No platform backend named '" + name + "' is built in.");
  return it->second(options);
}

}  // namespace puddle
