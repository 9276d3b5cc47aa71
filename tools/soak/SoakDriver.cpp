/*
 * Plays the game for a set number of frames per target in child processes and sums up how it held
 * out. RunSoak shares the targets among worker threads; SoakTarget starts run after run through
 * RunProcess until the frames are reached or a run fails, and ReadRun turns each run's output
 * files into numbers. The child reports in text lines on stdout, so the soak-sample, soak-scenes
 * and soak-end prefixes and their keys must match what it prints. FormatReport and SoakPassed work
 * on the finished results.
 */
#include "tools/soak/SoakDriver.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program. Handing it to posix_spawn is what passes the
// sanitizer options set in RunSoak on to the children.
extern char** environ;

namespace slime::soak {

namespace fs = std::filesystem;

namespace {

// Exit statuses the sanitizers are told to use, so that their reports cannot pass for a game error.
constexpr int kAddressSanitizerStatus = 86;
constexpr int kUndefinedSanitizerStatus = 87;

// exitStatus stays -1 unless the process exited by itself, and signal stays 0 unless one ended it.
// Neither says anything while started is false.
struct RunOutcome {
  bool started = false;
  int exitStatus = -1;
  int signal = 0;
  long peakKilobytes = 0;
};

// Starts `args` with stdout and stderr in files and waits for it.
RunOutcome RunProcess(const std::vector<std::string>& args, const fs::path& stdoutFile, const fs::path& stderrFile) {
  RunOutcome outcome;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With no input to read, a child cannot wait on the terminal or take keys from it.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  // posix_spawn wants non-const pointers but does not write through them. They point into `args`,
  // which outlives the call.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // argv[0] is used as a path, without a search through PATH, so `args` must start with the
  // program's own path.
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return outcome;
  outcome.started = true;
  int status = 0;
  rusage usage{};
  // A signal can interrupt the wait, which is then simply repeated. wait4 gives the usage of this
  // one child, where the totals for all children would mix in those of other workers.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  // Linux gives ru_maxrss in kilobytes, which FormatReport relies on when it divides by 1024.
  outcome.peakKilobytes = usage.ru_maxrss;
  if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// "key=value" out of a report line; empty when absent.
std::string Field(const std::string& line, const std::string& key) {
  // The leading space makes the key match as a whole word, so "frame" is not found inside a longer
  // name ending in it. The 2 added below skips that space and the equals sign.
  size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return {};
  at += key.size() + 2;
  // For the last field find returns npos, and the huge count makes substr run to the end of the
  // line. A value cannot contain a space.
  return line.substr(at, line.find(' ', at) - at);
}

// `frame` counts from the start of its own run; SoakTarget adds the frames of earlier runs.
struct Sample {
  long long frame;
  size_t objects;
  std::string scene;
};

// `ended` is set only by a soak-end line; without one SoakTarget counts the run as a crash,
// whatever its exit status.
struct RunReport {
  std::vector<Sample> samples;
  std::vector<std::pair<std::string, long long>> framesByScene;
  bool ended = false;
  long long frames = 0;
  int sanitizerReports = 0;
  int errorLines = 0;
  std::string firstProblem;
};

RunReport ReadRun(const fs::path& stdoutFile, const fs::path& stderrFile) {
  RunReport report;
  std::ifstream out(stdoutFile);
  for (std::string line; std::getline(out, line);) {
    if (StartsWith(line, "soak-sample ")) {
      Sample s{std::atoll(Field(line, "frame").c_str()), static_cast<size_t>(std::atoll(Field(line, "objects").c_str())),
               Field(line, "scene")};
      // Until soak-end gives the exact figure, the highest sampled frame stands for the length, so
      // a run that dies halfway is still credited with what it played.
      report.frames = std::max(report.frames, s.frame);
      report.samples.push_back(std::move(s));
    } else if (StartsWith(line, "soak-scenes ")) {
      std::istringstream list(line.substr(std::strlen("soak-scenes ")));
      for (std::string item; std::getline(list, item, ',');) {
        // Splitting at the last colon lets a scene name contain one itself.
        size_t colon = item.rfind(':');
        if (colon != std::string::npos)
          report.framesByScene.push_back({item.substr(0, colon), std::atoll(item.c_str() + colon + 1)});
      }
    } else if (StartsWith(line, "soak-end ")) {
      report.ended = true;
      report.frames = std::atoll(Field(line, "frames").c_str());
    }
  }
  std::ifstream err(stderrFile);
  for (std::string line; std::getline(err, line);) {
    // "runtime error:" is how the undefined-behaviour sanitizer words its reports; the other two
    // name themselves.
    bool sanitizer = line.find("ERROR: AddressSanitizer") != std::string::npos ||
                     line.find("ERROR: LeakSanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos;
    if (sanitizer) ++report.sanitizerReports;
    if (StartsWith(line, "[error]")) ++report.errorLines;
    // Only the first sanitizer or error line is kept, cut to 240 characters, as it becomes a
    // single line of the report.
    if ((sanitizer || StartsWith(line, "[error]")) && report.firstProblem.empty()) report.firstProblem = line.substr(0, 240);
  }
  return report;
}

// The game may end before its frames are up; another run then plays what is left. With 1000 frames
// wanted and 600 played, the next run is asked for 400.
TargetResult SoakTarget(const std::string& target, const SoakOptions& options, const fs::path& self) {
  TargetResult result;
  result.target = target;
  auto started = std::chrono::steady_clock::now();
  fs::path folder = options.out / target;
  std::error_code ec;
  // Clears what an earlier soak left, so old logs do not mix with new ones. The data folder made
  // next is shared by all runs of the target, so what one run stores there is present for the
  // next.
  fs::remove_all(folder, ec);
  fs::create_directories(folder / "data");
  std::ofstream samples(folder / "samples.csv");
  samples << "run,frame,objects,scene\n";
  bool firstSample = true;
  while (result.frames < options.frames) {
    int run = result.runs++;
    // Both seeds go up by one per run, but the soak seed starts from a multiple: seed 1 in run 1
    // and seed 2 in run 0 share game seed 2, yet have soak seeds 7920 and 15838.
    std::vector<std::string> args = {self.string(),
                                     "--run",
                                     "--headless",
                                     "--log-level",
                                     "warning",
                                     "--seed",
                                     std::to_string(options.seed + static_cast<unsigned long long>(run)),
                                     "--soak-seed",
                                     std::to_string(options.seed * 7919 + static_cast<unsigned long long>(run)),
                                     "--frames",
                                     std::to_string(options.frames - result.frames),
                                     "--sample-every",
                                     std::to_string(options.sampleEvery),
                                     "--data-dir",
                                     (folder / "data").string()};
    // "shell" is not a scene to enter: the game is started without --enter and plays from where it
    // begins.
    if (target != "shell") args.insert(args.end(), {"--enter", target});
    if (!options.screen.empty()) args.insert(args.end(), {"--screen", options.screen});
    fs::path outFile = folder / ("run-" + std::to_string(run) + ".out");
    fs::path errFile = folder / ("run-" + std::to_string(run) + ".err");
    RunOutcome outcome = RunProcess(args, outFile, errFile);
    RunReport report = ReadRun(outFile, errFile);
    result.peakKilobytes = std::max(result.peakKilobytes, outcome.peakKilobytes);
    result.sanitizerReports += report.sanitizerReports;
    result.errorLines += report.errorLines;
    if (result.firstProblem.empty()) result.firstProblem = report.firstProblem;
    for (const Sample& s : report.samples) {
      // result.frames still holds only the earlier runs here, so sample 50 of a run that follows
      // 400 frames is written as 450. Adding this run's frames has to wait until after the loop.
      samples << run << "," << result.frames + s.frame << "," << s.objects << "," << s.scene << "\n";
      if (firstSample) result.objectsFirst = s.objects;
      firstSample = false;
      result.objectsMax = std::max(result.objectsMax, s.objects);
      result.objectsLast = s.objects;
    }
    for (const auto& [scene, frames] : report.framesByScene) {
      auto it =
          std::find_if(result.framesByScene.begin(), result.framesByScene.end(), [&](const auto& e) { return e.first == scene; });
      if (it == result.framesByScene.end()) result.framesByScene.push_back({scene, frames});
      else it->second += frames;
    }
    result.frames += report.frames;
    // A sanitizer report counts as a crash even when the run ended normally. Logged error lines do
    // not, and neither does another nonzero status once soak-end has been printed.
    bool crashed = !outcome.started || outcome.signal != 0 || !report.ended || report.sanitizerReports > 0 ||
                   outcome.exitStatus == kAddressSanitizerStatus || outcome.exitStatus == kUndefinedSanitizerStatus;
    if (crashed) {
      ++result.crashes;
      if (result.firstProblem.empty()) {
        result.firstProblem = !outcome.started ? "the run could not be started"
                              : outcome.signal ? std::string("ended by signal ") + strsignal(outcome.signal)
                                               : "ended without its report (status " + std::to_string(outcome.exitStatus) + ")";
      }
      break;  // the logs of this run are what a developer needs; going on would bury them
    }
    // A run that quit without playing a frame would be started again for ever.
    if (report.frames == 0) {
      ++result.crashes;
      if (result.firstProblem.empty())
        result.firstProblem = "the game ended before its first frame (status " + std::to_string(outcome.exitStatus) + ")";
      break;
    }
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

// Asks the program itself for its scenes. If that fails, no lines are read and "shell" is the only
// target.
std::vector<std::string> AllTargets(const fs::path& self) {
  // The process id in the name keeps two soaks running at once from writing to the same list.
  fs::path list = fs::temp_directory_path() / ("slime-soak-scenes-" + std::to_string(getpid()));
  RunProcess({self.string(), "--list-scenes"}, list, "/dev/null");
  std::vector<std::string> targets = {"shell"};
  std::ifstream in(list);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line != "Launcher") targets.push_back(line);
  }
  std::error_code ec;
  fs::remove(list, ec);
  return targets;
}

}  // namespace

// GCC defines the macro and Clang answers through __has_feature. The conditions are nested because
// a compiler without __has_feature could not parse the inner one.
bool BuiltWithSanitizers() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

std::vector<TargetResult> RunSoak(const SoakOptions& options, const fs::path& self) {
  // Sanitizer reports end a run with a status of their own, and say where they come from.
  if (!std::getenv("ASAN_OPTIONS")) setenv("ASAN_OPTIONS", ("exitcode=" + std::to_string(kAddressSanitizerStatus)).c_str(), 1);
  // Options already in the environment are kept whole, so their exit status may differ; the
  // reports are then still found by their text in stderr. Both variables are set before any worker
  // starts, as changing the environment while other threads read it is a data race.
  if (!std::getenv("UBSAN_OPTIONS")) {
    setenv("UBSAN_OPTIONS", ("print_stacktrace=1:exitcode=" + std::to_string(kUndefinedSanitizerStatus)).c_str(), 1);
  }
  std::vector<std::string> targets = options.targets.empty() ? AllTargets(self) : options.targets;
  // Sized up front, so each worker writes its own element without a lock, and the results keep the
  // order of the targets whichever finishes first.
  std::vector<TargetResult> results(targets.size());
  std::atomic<size_t> next{0};
  std::mutex printing;
  auto work = [&] {
    // The atomic increment hands each index to one worker. A worker stops at the first index past
    // the end, so more jobs than targets only means some find nothing to do.
    for (size_t i = next++; i < targets.size(); i = next++) {
      results[i] = SoakTarget(targets[i], options, self);
      // The lock covers only the progress line, so the soaks themselves run side by side.
      std::lock_guard lock(printing);
      std::fprintf(stderr, "soak: %s: %lld frames, %d crash(es), %d sanitizer report(s)\n", targets[i].c_str(), results[i].frames,
                   results[i].crashes, results[i].sanitizerReports);
    }
  };
  std::vector<std::thread> workers;
  // A job count of zero or less still gives one worker; with none, the results would come back
  // empty of any run.
  for (int j = 0; j < std::max(1, options.jobs); ++j) workers.emplace_back(work);
  // The workers hold references to locals of this function, so all must have finished before it
  // returns.
  for (auto& w : workers) w.join();
  return results;
}

// Error lines show in the report but do not fail the soak. An empty list passes.
bool SoakPassed(const std::vector<TargetResult>& results) {
  return std::all_of(results.begin(), results.end(),
                     [](const TargetResult& r) { return r.crashes == 0 && r.sanitizerReports == 0; });
}

std::string FormatReport(const std::vector<TargetResult>& results, const SoakOptions& options) {
  std::ostringstream o;
  char line[512];
  o << "soak: " << options.frames << " frames per target, seed " << options.seed << ", "
    << (BuiltWithSanitizers() ? "address and undefined-behaviour sanitizers" : "NO sanitizers (build/asan has them)") << "\n";
  std::snprintf(line, sizeof line, "%-16s %8s %5s %8s %10s %7s %9s %24s %8s  %s\n", "target", "frames", "runs", "crashes",
                "sanitizer", "errors", "peak MB", "objects first/max/last", "seconds", "scenes");
  o << line;
  long long frames = 0;
  int crashes = 0, reports = 0;
  std::vector<std::pair<std::string, long long>> allScenes;
  for (const auto& r : results) {
    std::string scenes;
    for (const auto& [scene, n] : r.framesByScene) {
      scenes += (scenes.empty() ? "" : " ") + scene + ":" + std::to_string(n);
      // Adds the same scene up across targets, since several of them can pass through it.
      auto it = std::find_if(allScenes.begin(), allScenes.end(), [&](const auto& e) { return e.first == scene; });
      if (it == allScenes.end()) allScenes.push_back({scene, n});
      else it->second += n;
    }
    std::string objects =
        std::to_string(r.objectsFirst) + "/" + std::to_string(r.objectsMax) + "/" + std::to_string(r.objectsLast);
    // Kilobytes become megabytes here: a peak of 524288 prints as 512.0.
    std::snprintf(line, sizeof line, "%-16s %8lld %5d %8d %10d %7d %9.1f %24s %8.1f  %s\n", r.target.c_str(), r.frames, r.runs,
                  r.crashes, r.sanitizerReports, r.errorLines, static_cast<double>(r.peakKilobytes) / 1024.0, objects.c_str(),
                  r.seconds, scenes.c_str());
    o << line;
    if (!r.firstProblem.empty()) o << "    first problem: " << r.firstProblem << "\n";
    frames += r.frames;
    crashes += r.crashes;
    reports += r.sanitizerReports;
  }
  // Sorted by name, so the summary does not depend on which target met a scene first.
  std::sort(allScenes.begin(), allScenes.end());
  o << "frames by scene:";
  for (const auto& [scene, n] : allScenes) o << " " << scene << ":" << n;
  o << "\n";
  o << "total: " << frames << " frames, " << crashes << " crash(es), " << reports
    << " sanitizer report(s); logs and samples.csv in " << options.out.string() << "\n";
  return o.str();
}

}  // namespace slime::soak
