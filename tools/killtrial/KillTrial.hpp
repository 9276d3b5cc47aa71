#pragma once
// The kill-during-save trial: starts the save loop (SaveLoop.hpp) on one data folder, kills it
// with SIGKILL at a random moment while it saves, and checks what the kill left: the file must be
// the old generation or the new one, whole (never torn, never older than the last save that
// completed), and the next start must load it without a word of damage. Now and then, and at the
// end, the real game is started on the folder as well and must reach its title.
#include <filesystem>
#include <string>

namespace slime::killtrial {

struct TrialOptions {
  int trials = 1000;
  std::filesystem::path dataDir = "/tmp/slime-kill-trial";
  int killWithinMicroseconds = 30000;  // the kill comes this long after the load at most
  std::filesystem::path game;          // slime-parade, for the start checks; none: not checked
  int gameEvery = 100;                 // trials between two starts of the game
  unsigned long long seed = 1;
};

struct TrialResults {
  int trials = 0;
  int savesCompletedBeforeKills = 0;
  int keptOld = 0, tookNew = 0;  // the file after a kill: the last completed save, or the one under way
  int torn = 0, lost = 0, failedStarts = 0;
  int interruptedWrites = 0;  // kills that left the temporary file of a save behind
  int gameStarts = 0, gameStartsFailed = 0;
  long long lastGeneration = 0;
  std::string firstProblem;
  bool Passed() const { return torn == 0 && lost == 0 && failedStarts == 0 && gameStartsFailed == 0 && trials > 0; }
};

TrialResults RunKillTrial(const TrialOptions& options, const std::filesystem::path& self);
std::string FormatTrialResults(const TrialResults& results, const TrialOptions& options);

}  // namespace slime::killtrial
