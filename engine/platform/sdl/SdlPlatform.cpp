#include "engine/platform/sdl/SdlPlatform.hpp"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/sdl/OverlayWebView.hpp"
#include "engine/render/RenderSystem.hpp"

namespace puddle {

SdlPlatform::SdlPlatform(const PlatformOptions& options) {
  WindowOptions w;
  w.title = options.title;
  w.fullscreen = options.fullscreen || options.kiosk;
  w.iconPath = options.iconPath;
  fullscreenOption_ = options.fullscreen;
  SetKioskOption(options.kiosk);
  if (options.screenGiven) {
    w.width = options.screenWidth;
    w.height = options.screenHeight;
  }
  window_ = std::make_unique<SdlWindow>(w);
  // Pages show in the web view helper beside the program; without one they go to the browser.
  webView_ = std::make_unique<OverlayWebView>(OverlayOptions{OverlayWebView::DefaultHelperPath(), {}},
                                              [this](const std::string& url) { OpenUrl(url); });
  Screen::SetSize(window_->RenderWidth(), window_->RenderHeight());
  Screen::SetSafeArea({0, 0, static_cast<float>(window_->RenderWidth()), static_cast<float>(window_->RenderHeight())});
  Screen::SetDpi(window_->Dpi());
  if (Kiosk()) ApplyKiosk();
}

void SdlPlatform::ApplyKiosk() {
  window_->SetFullscreen(Kiosk() || fullscreenOption_);
  // Touch screens have no pointer to show; a mouse still taps.
  SDL_ShowCursor(Kiosk() ? SDL_DISABLE : SDL_ENABLE);
}

SdlPlatform::~SdlPlatform() = default;

bool SdlPlatform::PumpEvents() {
  bool open = window_->PumpEvents();
  if (open && window_->Unseen()) open = SleepWhileUnseen();
  // In kiosk mode the close button asks the game, which asks a grown-up, instead of ending the run.
  // A quit without it (SIGTERM, the session ending) still ends the run.
  if (!open && Kiosk() && window_->ClosedByItsButton()) {
    window_->KeepOpen();
    PressCloseButton();
    open = true;
  }
  int w = window_->RenderWidth(), h = window_->RenderHeight();
  if (Screen::Width() != w || Screen::Height() != h) {
    Screen::SetSize(w, h);
    // A desktop window has no notches: the safe area is the whole window.
    Screen::SetSafeArea({0, 0, static_cast<float>(w), static_cast<float>(h)});
  }
  return open;
}

float SdlPlatform::NextFrameDelta() {
  uint64_t now = SDL_GetPerformanceCounter();
  float delta = 1.0f / 60.0f;
  if (lastTick_ != 0) delta = static_cast<float>(static_cast<double>(now - lastTick_) / SDL_GetPerformanceFrequency());
  lastTick_ = now;
  // A stall (window dragged, machine asleep) must not throw the game forward by seconds.
  return std::clamp(delta, 0.0f, 0.1f);
}

void SdlPlatform::Present() {
  RenderSystem& system = RenderSystem::Instance();
  if (window_->UsesGpu()) window_->Present(system.Record(window_->RenderWidth(), window_->RenderHeight()));
  else window_->Present(system.Render(window_->FrameTarget()));
  ++presented_;
  SyncWebView();
}

// As a phone does with a game in the background: no frames, no time, no sound until it is back,
// and then everything goes on where it was.
bool SdlPlatform::SleepWhileUnseen() {
  SyncWebView();  // the page goes with the window
  AudioSystem& audio = AudioSystem::Current();
  const bool wasPaused = audio.OutputPaused();
  audio.SetOutputPaused(true);
  ++unseenPauses_;
  bool open = window_->WaitUntilSeen();
  audio.SetOutputPaused(wasPaused);
  lastTick_ = 0;  // the time away is not game time
  return open;
}

// The page overlay follows the window with the frame that was just shown.
void SdlPlatform::SyncWebView() {
  SDL_Window* handle = window_->Handle();
  WindowGeometry g;
  SDL_GetWindowPosition(handle, &g.x, &g.y);
  SDL_GetWindowSize(handle, &g.width, &g.height);
  g.renderWidth = window_->RenderWidth();
  g.renderHeight = window_->RenderHeight();
  const Uint32 flags = SDL_GetWindowFlags(handle);
  const bool focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
  if (focused) hadFocus_ = true;
  // The overlay floats above every window: once another program's window took the keyboard from
  // the game (and may lie over it), the page waits until the game is back in front. Clicks and
  // scrolling on the page itself leave the keyboard with the game.
  g.shown = (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0 && (focused || !hadFocus_);
  webView_->Sync(g);
}

void SdlPlatform::OpenUrl(const std::string& url) {
  openedUrls_.push_back(url);
  if (!IsOpenableUrl(url)) {
    Log::Warning("Not opening '" + url + "': only web and mail addresses go to the browser.");
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("Cannot open '" + url + "': " + SDL_GetError());
}

std::string LinesForCoreFonts(const std::string& text) {
  std::string kept;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // UTF-8 lead bytes above 0xC3 start characters beyond U+00FF.
    const bool latin = std::none_of(line.begin(), line.end(), [](unsigned char c) { return c >= 0xC4; });
    if (latin && !line.empty()) kept += (kept.empty() ? "" : "\n") + line;
    start = end + 1;
  }
  return kept.empty() ? text : kept;
}

namespace {

// Whether SDL can show its message boxes through zenity (GTK, which draws any script): it tries that
// before its own X11 box.
bool HasZenity() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string folders = path;
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    if (!folder.empty() && access((folder + "/zenity").c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

void RegisterSdlPlatform() {
  RegisterPlatform(
      "sdl", [](const PlatformOptions& options) -> std::unique_ptr<Platform> { return std::make_unique<SdlPlatform>(options); });
  RegisterMessageBox("sdl", [](const std::string& title, const std::string& text) {
    const std::string shown = HasZenity() ? text : LinesForCoreFonts(text);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), shown.c_str(), nullptr) == 0;
  });
}

}  // namespace puddle
