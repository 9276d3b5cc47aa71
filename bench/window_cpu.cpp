// What the game costs in a real window: starts slime-parade on an X display, waits until the
// scene to measure is up, then reports the process's share of one core over some seconds and its
// memory (resident now and at its peak). Scenes: the title, Game01 and Game18 during play, and the
// title with the window minimised. Without DISPLAY it starts a virtual display (Xvfb) of its own
// and reports the X server's share too.
//
//   window_cpu [--app PATH] [--screen WxH]... [--seconds N] [--only title|game01|game18|minimised]
//
// Each line: scene, window size, CPU of the game (% of one core), CPU of the X server (when it is
// ours), resident and peak memory in MiB, and the seconds from starting the process to the frame in
// which the title's play button is up (a start from the player's store, the notice confirmed) with
// the CPU seconds the process used until then.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <stdexcept>
#include <vector>

#include "tools/common/CommandLine.hpp"

extern char** environ;

namespace {

constexpr const char* kUsage =
    "usage: window_cpu [--app PATH] [--screen WxH]... [--seconds N] [--only title|game01|game18|minimised]\n";

// --seconds: a length of time above zero, fractions allowed.
double SecondsValue(slime::tools::OptionReader& reader) {
  const std::string& text = reader.Value();
  size_t used = 0;
  double seconds = -1;
  try {
    seconds = std::stod(text, &used);
  } catch (const std::exception&) {
  }
  if (used != text.size() || !(seconds > 0) || seconds > 3600)
    throw std::invalid_argument("--seconds needs a number of seconds above zero (at most 3600)");
  return seconds;
}

namespace fs = std::filesystem;

struct Options {
  fs::path app;
  std::vector<std::string> screens;
  double seconds = 10;
  std::string only;
};

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const fs::path& out) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const std::string& e : extraEnv) env.push_back(e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// User and system CPU of a process in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// VmRSS or VmHWM in MiB.
double MemoryMiB(pid_t pid, const std::string& key) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return 0;
}

bool WaitForFile(const fs::path& path, pid_t pid, double seconds,
                 std::chrono::milliseconds poll = std::chrono::milliseconds(20)) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (fs::exists(path)) return true;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(poll);
  }
  return false;
}

// The top-level window of a process, found by the _NET_WM_PID that SDL sets.
Window FindWindowOf(Display* display, Window parent, pid_t pid) {
  Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  Window root, up, *children = nullptr;
  unsigned int count = 0;
  if (pidAtom == None || !XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data != nullptr && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
      found = children[i];
    if (data) XFree(data);
    if (!found) found = FindWindowOf(display, children[i], pid);
  }
  if (children) XFree(children);
  return found;
}

// What a window manager does when the window is minimised: it marks the window hidden and takes
// it off the screen.
bool Minimise(pid_t pid) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  Window window = FindWindowOf(display, DefaultRootWindow(display), pid);
  if (window) {
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hidden), 1);
    XIconifyWindow(display, window, DefaultScreen(display));
    XUnmapWindow(display, window);
    XSync(display, False);
  }
  XCloseDisplay(display);
  return window != 0;
}

struct Scene {
  std::string name;
  std::string script;  // ends with the marker line; the measurement starts when it is written
  bool minimise = false;
};

// {started} becomes the file whose appearance times the start (the first frame with the title's
// play button up).
const std::string kTitle =
    "wait until scene Top\n"
    "wait until object @Canvas/PlayButton active\n"
    "dump {started}\n"
    "wait 30\n";

std::vector<Scene> Scenes() {
  const std::string toGame01 = kTitle + "tap @Canvas/PlayButton\nwait until scene Game01\nwait 120\n";
  const std::string toGame18 = toGame01 +
                               "tap @MenuCanvas/Header/MenuButton\nwait 40\n"
                               "tap @MenuCanvas/Panel/ArrowRight\nwait 40\n"
                               "tap @MenuCanvas/Panel/Pages/Page2/Game18/Button\n"
                               "wait until scene Game18\nwait 120\n";
  return {{"title", kTitle}, {"game01", toGame01}, {"game18", toGame18}, {"minimised", kTitle, true}};
}

struct Figures {
  double cpu = 0, xCpu = -1, rss = 0, peak = 0;
  double start = -1;     // seconds from the start of the process to the title's play button
  double startCpu = -1;  // the CPU seconds the process used until then (all its threads)
};

std::optional<Figures> Measure(const Options& o, const Scene& scene, const std::string& screen, const fs::path& work,
                               pid_t xServer) {
  const fs::path marker = work / (scene.name + "-" + screen + ".ready");
  const fs::path script = work / (scene.name + ".script");
  const fs::path started = work / (scene.name + "-" + screen + ".started");
  fs::remove(marker);
  fs::remove(started);
  std::string text = scene.script;
  text.replace(text.find("{started}"), 9, started.string());
  std::ofstream(script) << text << "dump " << marker.string() << "\nwait 3600s\nquit\n";
  const auto spawned = std::chrono::steady_clock::now();
  pid_t game = Spawn({o.app.string(), "--screen", screen, "--seed", "5", "--data-dir", (work / "data").string(), "--log-level",
                      "error", "--script", script.string()},
                     {}, work / (scene.name + ".log"));
  Figures f;
  if (game > 0 && WaitForFile(started, game, 120, std::chrono::milliseconds(2))) {
    f.start = std::chrono::duration<double>(std::chrono::steady_clock::now() - spawned).count();
    f.startCpu = CpuSeconds(game);
  }
  if (game < 0 || !WaitForFile(marker, game, 120)) {
    std::cerr << scene.name << ": the scene did not come up (see " << (work / (scene.name + ".log")).string() << ")\n";
    if (game > 0) kill(game, SIGKILL), waitpid(game, nullptr, 0);
    return std::nullopt;
  }
  if (scene.minimise && !Minimise(game)) std::cerr << scene.name << ": the game's window was not found\n";
  std::this_thread::sleep_for(std::chrono::seconds(1));  // settles (the marker's own frame, the minimising)
  const double c0 = CpuSeconds(game), x0 = xServer > 0 ? CpuSeconds(xServer) : 0;
  auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(o.seconds));
  const double c1 = CpuSeconds(game), x1 = xServer > 0 ? CpuSeconds(xServer) : 0;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  f.cpu = 100.0 * (c1 - c0) / wall;
  if (xServer > 0) f.xCpu = 100.0 * (x1 - x0) / wall;
  f.rss = MemoryMiB(game, "VmRSS");
  f.peak = MemoryMiB(game, "VmHWM");
  kill(game, SIGTERM);
  waitpid(game, nullptr, 0);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  o.app = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "slime-parade";
  try {
    for (slime::tools::OptionReader reader({argv + 1, argv + argc}); reader.Next();) {
      const std::string& a = reader.Option();
      if (a == "--help" || a == "-h") {
        std::cout << kUsage;
        return 0;
      } else if (a == "--app") {
        o.app = reader.Value();
      } else if (a == "--screen") {
        o.screens.push_back(reader.Value());
      } else if (a == "--seconds") {
        o.seconds = SecondsValue(reader);
      } else if (a == "--only") {
        o.only = reader.Value();
        bool known = false;
        for (const Scene& scene : Scenes()) known = known || scene.name == o.only;
        if (!known) throw std::invalid_argument("--only needs title, game01, game18 or minimised");
      } else {
        throw std::invalid_argument("unknown option '" + a + "'");
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "window_cpu: " << e.what() << "\n" << kUsage;
    return 2;
  }
  if (o.screens.empty()) o.screens = {"1179x1890", "1278x2048"};
  if (!fs::exists(o.app)) {
    std::cerr << "no game at " << o.app << "\n";
    return 1;
  }
  const fs::path work = fs::temp_directory_path() / ("window_cpu." + std::to_string(getpid()));
  fs::create_directories(work);

  pid_t xServer = -1;
  if (std::getenv("DISPLAY") == nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    const std::string fd = std::to_string(fds[1]);
    xServer = Spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "1600x2200x24", "-nolisten", "tcp"}, {}, work / "xvfb.log");
    close(fds[1]);
    char buffer[16] = {};
    ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    if (xServer < 0 || n <= 0) {
      std::cerr << "no display: set DISPLAY or install Xvfb\n";
      return 1;
    }
    setenv("DISPLAY", (":" + std::string(buffer, std::strlen(buffer) - (buffer[n - 1] == '\n'))).c_str(), 1);
  }

  // The first-run notice, confirmed once (headless), so that every run opens on the title.
  std::ofstream(work / "confirm.script") << "wait 30\ntap @Canvas/LoadButton\nwait 60\nquit\n";
  pid_t confirm = Spawn({o.app.string(), "--headless", "--data-dir", (work / "data").string(), "--log-level", "error", "--script",
                         (work / "confirm.script").string()},
                        {}, work / "confirm.log");
  if (confirm > 0) waitpid(confirm, nullptr, 0);

  std::printf("%-10s %-10s %8s %8s %8s %8s %8s %8s\n", "scene", "window", "cpu %", "X cpu %", "RSS MiB", "peak MiB", "start s",
              "cpu s");
  int failures = 0;
  for (const std::string& screen : o.screens)
    for (const Scene& scene : Scenes()) {
      if (!o.only.empty() && o.only != scene.name) continue;
      std::optional<Figures> f = Measure(o, scene, screen, work, xServer);
      if (!f) {
        ++failures;
        continue;
      }
      char x[16] = "-";
      if (f->xCpu >= 0) std::snprintf(x, sizeof x, "%.1f", f->xCpu);
      std::printf("%-10s %-10s %8.1f %8s %8.1f %8.1f %8.3f %8.3f\n", scene.name.c_str(), screen.c_str(), f->cpu, x, f->rss,
                  f->peak, f->start, f->startCpu);
      std::fflush(stdout);
    }
  if (xServer > 0) {
    kill(xServer, SIGTERM);
    waitpid(xServer, nullptr, 0);
  }
  fs::remove_all(work);
  return failures == 0 ? 0 : 1;
}
