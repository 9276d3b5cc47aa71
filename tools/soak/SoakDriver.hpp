#pragma once
// The soak driver: runs the game under a RandomPlayer for a number of frames in each target (a
// scene opened with --scene, or "shell": from the launcher through the whole shell), each from a
// fresh data folder, every run in a process of its own so that a crash or a sanitizer report is
// caught and counted instead of ending the soak. When the game quits by itself (the back key on
// the title), it is started again on the same data folder for the frames still to go, which also
// tries every restart with the store the earlier run left.
#include <filesystem>
#include <string>
#include <vector>

namespace slime::soak {

struct SoakOptions {
  long long frames = 20000;          // per target
  std::vector<std::string> targets;  // scene addresses and "shell"; empty: every scene and the shell
  unsigned long long seed = 1;
  int jobs = 1;               // targets run side by side
  std::filesystem::path out;  // data folders, logs and samples.csv
  std::string screen;         // WxH, or empty for the game's default
  long long sampleEvery = 300;
};

struct TargetResult {
  std::string target;
  long long frames = 0;
  int runs = 0;
  int crashes = 0;           // runs that ended by a signal, a sanitizer or without their end line
  int sanitizerReports = 0;  // AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer reports
  int errorLines = 0;        // "[error]" lines of the game's log
  long peakKilobytes = 0;    // the largest resident set of any run
  size_t objectsFirst = 0, objectsMax = 0, objectsLast = 0;
  double seconds = 0;
  std::vector<std::pair<std::string, long long>> framesByScene;  // in the order first seen
  std::string firstProblem;                                      // the first line of the first crash or report
};

// Runs every target; `self` is this program (the runs are it, started with --run).
std::vector<TargetResult> RunSoak(const SoakOptions& options, const std::filesystem::path& self);

// The table of results, and whether the soak passed (no crash, no sanitizer report).
std::string FormatReport(const std::vector<TargetResult>& results, const SoakOptions& options);
bool SoakPassed(const std::vector<TargetResult>& results);

// Whether this program was built with the address and undefined-behaviour sanitizers.
bool BuiltWithSanitizers();

}  // namespace slime::soak
