// Peak resident memory of the game run headless: the title (from a store whose first-run notice
// was confirmed), a first start (the notice, confirmed, then the title) and the whole shell tour.
// Each run is a process of its own; its peak is what the kernel reports when it ends (ru_maxrss).
//
//   memory_peak [--app PATH] [--content DIR] [--screen WxH] [--only title|first-start|tour]
//
// --content defaults to the build's tour stand-ins (tests/tour-stand-ins beside bench/), which the
// tour needs for the games a build leaves out.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <stdexcept>
#include <vector>

#include "tools/common/CommandLine.hpp"

extern char** environ;

namespace {

constexpr const char* kUsage = "usage: memory_peak [--app PATH] [--content DIR] [--screen WxH] [--only title|first-start|tour]\n";

namespace fs = std::filesystem;

struct Options {
  fs::path app;
  fs::path content;
  fs::path tourScript;
  std::string screen = "1278x2048";
  // Empty means that all the cases run.
  std::string only;
};

struct Result {
  int status = -1;
  double peakMiB = 0;
  double seconds = 0;
};

// Runs one program to its end, with its output in the log file, and measures it. The first
// argument must be a path, since posix_spawn does not search PATH. Returns nothing if the process
// could not be started or waited for; a program that ran and failed still gives a result, with its
// status.
std::optional<Result> Run(const std::vector<std::string>& args, const fs::path& log) {
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which outlive the call; the list must end with a
  // null pointer.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Sends stderr to the same log. File actions run in the order added, so descriptor 1 must be
  // opened on the log first.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of the child it waited for. getrusage with RUSAGE_CHILDREN would give
  // the largest peak of the runs so far, and a small run after a big one would show the wrong
  // number.
  if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
  Result r;
  // A run ended by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, becomes 137. No
  // signal can therefore pass for status 0.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // Drops the program's name and then its folder, so <build>/bench/memory_peak gives <build>.
  const fs::path buildDir = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  o.app = buildDir / "app" / "slime-parade";
  o.content = buildDir / "tests" / "tour-stand-ins";
  o.tourScript = fs::path(SLIME_SOURCE_DIR) / "tests" / "automation" / "tour.script";
  try {
    for (slime::tools::OptionReader reader({argv + 1, argv + argc}); reader.Next();) {
      const std::string& a = reader.Option();
      if (a == "--help" || a == "-h") {
        std::cout << kUsage;
        return 0;
      } else if (a == "--app") {
        o.app = reader.Value();
      } else if (a == "--content") {
        o.content = reader.Value();
      } else if (a == "--screen") {
        o.screen = reader.Value();
      } else if (a == "--only") {
        o.only = reader.Value();
        if (o.only != "title" && o.only != "first-start" && o.only != "tour")
          throw std::invalid_argument("--only needs title, first-start or tour");
      } else {
        throw std::invalid_argument("unknown option '" + a + "'");
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "memory_peak: " << e.what() << "\n" << kUsage;
    // Bad usage exits with 2; a missing game or a failed run exits with 1.
    return 2;
  }
  if (!fs::exists(o.app)) {
    std::cerr << "no game at " << o.app << "\n";
    return 1;
  }
  // The process id in the name keeps two measurements running at once out of each other's files.
  const fs::path work = fs::temp_directory_path() / ("memory_peak." + std::to_string(getpid()));
  fs::create_directories(work);
  auto game = [&](const fs::path& data, const std::string& script) {
    std::vector<std::string> args{o.app.string(), "--headless",  "--screen",    o.screen, "--seed",   "5",
                                  "--data-dir",   data.string(), "--log-level", "error",  "--script", script};
    // Without such a folder the option is left out, and the choice of content is the game's own.
    if (fs::exists(o.content)) args.insert(args.end(), {"--content", o.content.string()});
    return args;
  };

  struct Case {
    std::string name;
    std::string script;  // written to a file; empty: the tour
    bool confirmedFirst = false;
  };
  // Shared by two cases: first-start puts the tap on the notice in front of it, while the title
  // case has that done in an earlier run.
  const std::string title = "wait until scene Top\nwait until object @Canvas/PlayButton visible\nwait 2s\nquit\n";
  const std::vector<Case> cases{
      {"title", title, true},
      {"first-start", "wait 30\ntap @Canvas/LoadButton\n" + title, false},
      {"tour", "", false},
  };

  std::printf("%-12s %10s %8s %s\n", "run", "peak MiB", "s", "status");
  int failures = 0;
  for (const Case& c : cases) {
    if (!o.only.empty() && o.only != c.name) continue;
    const fs::path data = work / (c.name + "-data");
    // The data folder is emptied so that the case starts without a store from before.
    fs::remove_all(data);
    if (c.confirmedFirst) {
      std::ofstream(work / "confirm.script") << "wait 30\ntap @Canvas/LoadButton\nwait 60\nquit\n";
      // This run confirms the notice and leaves its store in the data folder for the measured run.
      // Its result is not used, so its peak stays out of the table.
      Run(game(data, (work / "confirm.script").string()), work / "confirm.log");
    }
    std::string script = o.tourScript.string();
    if (!c.script.empty()) {
      script = (work / (c.name + ".script")).string();
      // The temporary stream closes at the end of the statement, so the script is written out
      // before the game opens it.
      std::ofstream(script) << c.script;
    }
    std::optional<Result> r = Run(game(data, script), work / (c.name + ".log"));
    if (!r || r->status != 0) {
      ++failures;
      std::fprintf(stderr, "%s: the run failed (see %s)\n", c.name.c_str(), (work / (c.name + ".log")).c_str());
      // Without a result there are no numbers to print. A run that ended with another status than
      // 0 counts as failed too, but still gets its row.
      if (!r) continue;
    }
    std::printf("%-12s %10.1f %8.1f %d\n", c.name.c_str(), r->peakMiB, r->seconds, r->status);
    // Shows the row as soon as its run ends, even when the output goes to a pipe or file.
    std::fflush(stdout);
  }
  // After a failure the folder stays, because the message above points to a log inside it.
  if (failures == 0) fs::remove_all(work);
  return failures == 0 ? 0 : 1;
}
