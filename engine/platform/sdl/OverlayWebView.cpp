#include "engine/platform/sdl/OverlayWebView.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"

extern char** environ;

namespace puddle {
namespace {

// A helper that keeps dying is given up after this many starts; pages then go to the browser.
constexpr int kMaxHelperStarts = 3;
// A report line longer than this is not one of ours: it is dropped.
constexpr std::size_t kMaxReportLine = 16384;

int RoundToInt(double v) { return static_cast<int>(std::lround(v)); }

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

overlay::ScreenRect RenderRectToScreen(Rect r, const WindowGeometry& g) {
  const double sx = static_cast<double>(g.width) / std::max(1, g.renderWidth);
  const double sy = static_cast<double>(g.height) / std::max(1, g.renderHeight);
  // Edges are converted one by one so that adjoining rectangles stay adjoining after rounding.
  const double top = g.renderHeight - (static_cast<double>(r.y) + r.height);
  const double bottom = g.renderHeight - static_cast<double>(r.y);
  int left = g.x + RoundToInt(r.x * sx);
  int right = g.x + RoundToInt((static_cast<double>(r.x) + r.width) * sx);
  int upper = g.y + RoundToInt(top * sy);
  int lower = g.y + RoundToInt(bottom * sy);
  // The overlay must never cover anything beside the game window.
  left = std::clamp(left, g.x, g.x + g.width);
  right = std::clamp(right, g.x, g.x + g.width);
  upper = std::clamp(upper, g.y, g.y + g.height);
  lower = std::clamp(lower, g.y, g.y + g.height);
  return {left, upper, std::max(0, right - left), std::max(0, lower - upper)};
}

OverlayWebView::OverlayWebView(OverlayOptions options, std::function<void(const std::string&)> openInBrowser)
    : options_(std::move(options)), openInBrowser_(std::move(openInBrowser)) {}

OverlayWebView::~OverlayWebView() { StopHelper(); }

std::filesystem::path OverlayWebView::DefaultHelperPath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return HelperPathFor(self);
}

std::filesystem::path OverlayWebView::HelperPathFor(const std::filesystem::path& program) {
  const std::filesystem::path beside = program.parent_path() / "puddle-webview";
  std::error_code ec;
  if (std::filesystem::exists(beside, ec)) return beside;
  const std::filesystem::path installed = program.parent_path().parent_path() / "libexec" / program.filename() / "puddle-webview";
  if (std::filesystem::exists(installed, ec)) return installed;
  return beside;  // missing either way: the caller reports it under the usual name
}

Rect ScaleRectToFrame(Rect rect, int fromWidth, int fromHeight, int toWidth, int toHeight) {
  if (fromWidth <= 0 || fromHeight <= 0 || toWidth <= 0 || toHeight <= 0) return rect;
  if (fromWidth == toWidth && fromHeight == toHeight) return rect;
  const float sx = static_cast<float>(toWidth) / static_cast<float>(fromWidth);
  const float sy = static_cast<float>(toHeight) / static_cast<float>(fromHeight);
  return {rect.x * sx, rect.y * sy, rect.width * sx, rect.height * sy};
}

void OverlayWebView::PlaceAt(Rect rect) {
  rect_ = rect;
  rectFrameWidth_ = Screen::Width();
  rectFrameHeight_ = Screen::Height();
}

void OverlayWebView::Show(const std::string& url, Rect rect) {
  const bool newPage = url != url_;
  url_ = url;
  PlaceAt(rect);
  visible_ = true;
  if (!newPage) {
    Push();
    return;
  }
  if (!browserFallback_ && pid_ <= 0) StartHelper();
  if (browserFallback_) {
    if (openInBrowser_) openInBrowser_(url);
    return;
  }
  Push();
}

void OverlayWebView::SetRect(Rect rect) {
  PlaceAt(rect);
  Push();
}

void OverlayWebView::SetVisible(bool visible) {
  visible_ = visible;
  Push();
}

void OverlayWebView::Close() {
  url_.clear();
  visible_ = false;
  Push();
}

void OverlayWebView::Sync(const WindowGeometry& window) {
  window_ = window;
  haveWindow_ = true;
  Push();
}

void OverlayWebView::StartHelper() {
  if (starts_ >= kMaxHelperStarts) {
    Log::Warning("The web view helper stopped too often; pages open in the system browser.");
    browserFallback_ = true;
    return;
  }
  ++starts_;
  const std::filesystem::path& path = options_.helperPath;
  if (path.empty() || ::access(path.c_str(), X_OK) != 0) {
    Log::Warning("No web view helper at '" + path.string() + "'; pages open in the system browser.");
    browserFallback_ = true;
    return;
  }
  int commands[2] = {-1, -1};
  int reports[2] = {-1, -1};
  // A socket for the commands: sending on it with MSG_NOSIGNAL reports a gone helper as EPIPE
  // instead of raising SIGPIPE in the game.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, commands) != 0 || ::pipe2(reports, O_CLOEXEC) != 0) {
    Log::Warning(std::string("The web view helper cannot start: ") + std::strerror(errno) +
                 "; pages open in the system browser.");
    for (int fd : commands)
      if (fd >= 0) ::close(fd);
    browserFallback_ = true;
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, commands[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, reports[1], STDOUT_FILENO);
  // Nothing else the game has open (audio devices, the window's connection, files) goes along.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A group of its own: a Ctrl-C meant for the game reaches the game, which then ends the helper.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<std::string> args;
  args.push_back(path.string());
  args.insert(args.end(), options_.arguments.begin(), options_.arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(commands[1]);
  ::close(reports[1]);
  if (error != 0) {
    ::close(commands[0]);
    ::close(reports[0]);
    Log::Warning("The web view helper '" + path.string() + "' cannot start: " + std::strerror(error) +
                 "; pages open in the system browser.");
    browserFallback_ = true;
    return;
  }
  pid_ = pid;
  toHelper_ = commands[0];
  fromHelper_ = reports[0];
  ::fcntl(fromHelper_, F_SETFL, ::fcntl(fromHelper_, F_GETFL) | O_NONBLOCK);
  pending_.clear();
  received_.clear();
  sentUrl_.clear();
  sentRect_ = {};
  sentVisible_ = false;
  helperHasPage_ = false;
  helperReady_ = false;
}

void OverlayWebView::StopHelper() {
  if (pid_ <= 0) return;
  // Closing its input ends the helper; a helper that does not go in time is ended.
  CloseFd(toHelper_);
  CloseFd(fromHelper_);
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds(300);
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(milliseconds(5));
  }
  pid_ = -1;
}

void OverlayWebView::HelperLost(const std::string& why) {
  CloseFd(toHelper_);
  CloseFd(fromHelper_);
  std::string ending = why;
  if (pid_ > 0) {
    // A helper whose pipes closed is ending: give it a moment to say how, then end it.
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 10 && (done = ::waitpid(pid_, &status, WNOHANG)) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    } else if (done == pid_ && WIFEXITED(status)) {
      ending += ", exit status " + std::to_string(WEXITSTATUS(status));
    } else if (done == pid_ && WIFSIGNALED(status)) {
      ending += ", signal " + std::to_string(WTERMSIG(status));
    }
  }
  pid_ = -1;
  // This page stays unshown rather than reopening on its own; the next page starts a new helper.
  sentUrl_ = url_;
  if (helperReady_) {
    Log::Warning("The web view helper stopped (" + ending + "); the page is not shown.");
    return;
  }
  // It never came up (no display, a broken install): the pages go to the browser instead.
  Log::Warning("The web view helper could not start (" + ending + "); pages open in the system browser.");
  browserFallback_ = true;
  if (!url_.empty() && openInBrowser_) openInBrowser_(url_);
}

void OverlayWebView::Queue(const overlay::Command& command) {
  if (auto line = overlay::EncodeCommand(command)) pending_ += *line;
}

// Sends whatever differs between what the game asked for and what the helper was told. While
// earlier commands still wait in the pipe nothing new is queued, so a slow helper gets only the
// latest state once it catches up.
void OverlayWebView::Push() {
  if (pid_ <= 0) {
    if (url_.empty()) sentUrl_.clear();
    return;
  }
  ReadReports();
  if (pid_ <= 0) return;
  Flush();
  if (pid_ <= 0 || !pending_.empty() || !haveWindow_) return;

  // A page placed for one frame size keeps its share of the frame when the window is resized,
  // until it is placed anew.
  const Rect frameRect = ScaleRectToFrame(rect_, rectFrameWidth_, rectFrameHeight_, window_.renderWidth, window_.renderHeight);
  const overlay::ScreenRect rect = RenderRectToScreen(frameRect, window_);
  const bool wantVisible = visible_ && window_.shown;
  if (url_ != sentUrl_) {
    sentUrl_ = url_;
    if (!url_.empty() && overlay::IsSendableUrl(url_)) {
      Queue({overlay::CommandKind::Show, url_, rect});
      helperHasPage_ = true;
      sentRect_ = rect;
      sentVisible_ = true;
    } else {
      if (!url_.empty()) Log::Warning("The web view does not show '" + url_.substr(0, 200) + "': not a plain address.");
      // The page before must not stay on screen in place of the one asked for.
      if (helperHasPage_) Queue({overlay::CommandKind::Close});
      helperHasPage_ = false;
      sentVisible_ = false;
    }
  }
  if (helperHasPage_) {
    if (rect != sentRect_) {
      Queue({overlay::CommandKind::Rect, {}, rect});
      sentRect_ = rect;
    }
    if (wantVisible != sentVisible_) {
      overlay::Command c{overlay::CommandKind::Visible};
      c.visible = wantVisible;
      Queue(c);
      sentVisible_ = wantVisible;
    }
  }
  Flush();
}

void OverlayWebView::Flush() {
  while (!pending_.empty() && toHelper_ >= 0) {
    ssize_t n = ::send(toHelper_, pending_.data(), pending_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      pending_.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // the rest goes next frame
    HelperLost(n < 0 ? std::strerror(errno) : "its input closed");
    return;
  }
}

void OverlayWebView::ReadReports() {
  char buffer[4096];
  while (fromHelper_ >= 0) {
    ssize_t n = ::read(fromHelper_, buffer, sizeof buffer);
    if (n > 0) {
      received_.append(buffer, static_cast<std::size_t>(n));
      std::size_t start = 0, end;
      while ((end = received_.find('\n', start)) != std::string::npos) {
        std::string_view line(received_.data() + start, end - start);
        if (auto status = overlay::ParseStatus(line)) Report(*status);
        start = end + 1;
      }
      received_.erase(0, start);
      if (received_.size() > kMaxReportLine) received_.clear();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    HelperLost(n == 0 ? "it exited" : std::strerror(errno));
    return;
  }
}

void OverlayWebView::Report(const overlay::Status& status) {
  switch (status.kind) {
    case overlay::StatusKind::Ready: helperReady_ = true; break;
    case overlay::StatusKind::Loaded:
      loadedUrl_ = status.url;
      Log::Info("Web view loaded " + status.url);
      break;
    case overlay::StatusKind::Failed: Log::Warning("The web view cannot load " + status.url + ": " + status.reason); break;
    case overlay::StatusKind::Refused: Log::Info("The web view did not follow " + status.url); break;
  }
}

}  // namespace puddle
