/*
 * Tests whether saved data survives the saving process being killed at a random moment.
 * RunKillTrial starts this program again as a save loop, waits for its ready line, kills it after
 * a random delay, and compares the generation in the store file with the saves the loop reported
 * through a pipe. The last generation known to be saved carries over from trial to trial, so a
 * start is also checked against the kill before it. At chosen intervals the game itself is started
 * on the same folder.
 */
#include "tools/killtrial/KillTrial.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "tools/killtrial/SaveLoop.hpp"
#include "trellin/Core/PersistentData.hpp"

// POSIX leaves this declaration to the program; it is passed to posix_spawn so the child gets the
// same environment.
extern char** environ;

namespace slime::killtrial {

namespace fs = std::filesystem;

namespace {

// Gives -1 when the key is missing, which callers can tell from a real 0. For "ready gen=12
// problems=0" and the key "gen" it returns 12, as atoll stops at the space.
long long NumberAfter(const std::string& line, const std::string& key) {
  size_t at = line.find(key + "=");
  return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + key.size() + 1);
}

// The save loop as a child whose stdout comes back through a pipe.
struct Saver {
  pid_t pid = -1;
  FILE* out = nullptr;
};

// On failure the result has pid -1 or a null out, and the caller must test both. On success the
// caller owns the process and the stream: it has to reap the one and close the other.
Saver StartSaver(const fs::path& self, const fs::path& dataDir) {
  Saver saver;
  int fds[2];
  if (pipe(fds) != 0) return saver;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the child in the order they are added, so the pipe's write end is copied
  // to stdout before the originals are closed.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // What the loads say goes to a log beside the folder ("ready ... problems=N" counts it).
  fs::path log = dataDir.parent_path() / "saver.log";
  // Appending lets one log collect the messages of every start in the run.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<std::string> args = {self.string(), "--saver", dataDir.string()};
  std::vector<char*> argv;
  // argv only points into the strings of args, so args must stay unchanged until posix_spawn has
  // returned. The null entry ends the list.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int spawned = posix_spawn(&saver.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its own copy of the write end; otherwise reading would never reach end
  // of file after the child dies.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    saver.pid = -1;
    return saver;
  }
  saver.out = fdopen(fds[0], "r");
  return saver;
}

// An empty line still returns true. At end of file a last piece without a newline is returned as a
// line, and false means nothing was left.
bool ReadLine(FILE* in, std::string& line) {
  line.clear();
  for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
    if (c == '\n') return true;
    line += static_cast<char>(c);
  }
  return !line.empty();
}

// Starts the game on the folder; true when it reached its title (notice or title screen) and
// ended cleanly with no damage reported.
bool GameStarts(const fs::path& game, const fs::path& dataDir, std::string& problem) {
  fs::path script = dataDir.parent_path() / "start-check.script";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the game reads it.
  std::ofstream(script) << "wait until scene Title\nquit\n";
  fs::path log = dataDir.parent_path() / "start-check.log";
  std::string command = "'" + game.string() + "' --headless --log-level warning --data-dir '" + dataDir.string() +
                        "' --script '" + script.string() + "' > '" + log.string() + "' 2>&1";
  int status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  // The log is searched as well as the status, because a game that reports damage may still exit
  // with 0.
  bool damage = text.str().find("damaged") != std::string::npos || text.str().find("cannot be read") != std::string::npos;
  if (status == 0 && !damage) return true;
  problem = "the game did not start cleanly (status " + std::to_string(status) + "): " + text.str().substr(0, 300);
  return false;
}

}  // namespace

// Deletes options.dataDir with everything in it before the first trial, so it must never point at
// data worth keeping. The logs and the script go to its parent folder and are not removed here.
TrialResults RunKillTrial(const TrialOptions& options, const fs::path& self) {
  TrialResults results;
  std::error_code ec;
  fs::remove_all(options.dataDir, ec);
  fs::create_directories(options.dataDir);
  fs::path file = options.dataDir / Quibblo::Trellin::PersistentData::kFileName;
  fs::path temporary = file.string() + ".tmp";
  // The same seed gives the same sequence of delays, though scheduling still decides where in a
  // save each kill lands.
  std::mt19937_64 rng(options.seed);
  std::uniform_int_distribution<int> killAfter(0, options.killWithinMicroseconds);
  long long acknowledged = 0;  // the generation of the last save known to have completed
  // Only the first problem is kept, since later ones are often its consequences.
  auto problem = [&](const std::string& what) {
    if (results.firstProblem.empty()) results.firstProblem = "trial " + std::to_string(results.trials) + ": " + what;
  };
  for (int trial = 0; trial < options.trials; ++trial) {
    Saver saver = StartSaver(self, options.dataDir);
    if (saver.pid < 0 || !saver.out) {
      problem("the save loop could not be started");
      ++results.failedStarts;
      break;
    }
    std::string line;
    // The start after the previous kill: it must find the last generation, whole, without a word.
    if (!ReadLine(saver.out, line) || line.rfind("ready ", 0) != 0) {
      ++results.failedStarts;
      problem("the start after a kill did not load the store: '" + line + "'");
    } else {
      long long found = NumberAfter(line, "gen");
      if (NumberAfter(line, "problems") != 0) {
        ++results.failedStarts;
        problem("the start after a kill reported problems: " + line);
      }
      if (found < acknowledged) {
        ++results.lost;
        problem("the start found generation " + std::to_string(found) + " after " + std::to_string(acknowledged) + " was saved");
      }
      acknowledged = std::max(acknowledged, found);
    }
    // The delay runs from the ready line, so time spent on starting and loading does not use it
    // up.
    std::this_thread::sleep_for(std::chrono::microseconds(killAfter(rng)));
    // SIGKILL cannot be caught, so the saver has no chance to finish a write or tidy up.
    kill(saver.pid, SIGKILL);
    int status = 0;
    // Once this returns the saver is gone and can no longer change the file examined below.
    waitpid(saver.pid, &status, 0);
    // Lines written before the kill are still in the pipe. They must be read before the file is
    // judged, because they tell which generation was last completed.
    while (ReadLine(saver.out, line)) {
      if (line.rfind("saved ", 0) == 0) {
        acknowledged = std::max(acknowledged, NumberAfter(line, "gen"));
        ++results.savesCompletedBeforeKills;
      } else if (line.rfind("unsaved ", 0) == 0) {
        problem("a save failed: " + line);
      }
    }
    std::fclose(saver.out);
    ++results.trials;

    if (fs::exists(fs::symlink_status(temporary, ec))) ++results.interruptedWrites;
    // With acknowledged at 41, a file holding 41 counts as the old version and 42 as the new one,
    // whose "saved" line never arrived. Any other number, such as 40 or 43, counts as lost.
    StoreFileCheck check = CheckStoreFile(file);
    if (!check.exists) {
      if (acknowledged > 0) {
        ++results.lost;
        problem("the file is gone after generation " + std::to_string(acknowledged) + " was saved");
      } else {
        ++results.keptOld;  // nothing saved yet: no file is the old version
      }
    } else if (!check.whole) {
      ++results.torn;
      problem("torn file: " + check.problem);
    } else if (check.generation == acknowledged) {
      ++results.keptOld;
    } else if (check.generation == acknowledged + 1) {
      ++results.tookNew;  // the save under way had reached its rename
      // The file itself proves this save, so the next start is held to it too.
      acknowledged = check.generation;
    } else {
      ++results.lost;
      problem("the file holds generation " + std::to_string(check.generation) + ", the last save was " +
              std::to_string(acknowledged));
    }
    results.lastGeneration = acknowledged;

    // The last trial is followed by a game start even off the interval: with gameEvery 10 and 25
    // trials, the game runs after 10, 20 and 25. A gameEvery of 0 turns this off entirely.
    bool last = trial + 1 == options.trials;
    if (!options.game.empty() && options.gameEvery > 0 && ((trial + 1) % options.gameEvery == 0 || last)) {
      ++results.gameStarts;
      std::string why;
      if (!GameStarts(options.game, options.dataDir, why)) {
        ++results.gameStartsFailed;
        problem(why);
      }
      // The game keeps the trial's record (a type it does not know) and writes nothing else.
      StoreFileCheck after = CheckStoreFile(file);
      // The comparison is with the generation read just before the game ran, so the result does
      // not depend on whether that trial itself passed.
      if (after.exists && (!after.whole || after.generation != check.generation)) {
        ++results.gameStartsFailed;
        problem("the game's start changed the trial's record: " + after.problem);
      }
    }
  }
  return results;
}

// The line for the first problem appears only when there is one, while the verdict comes from
// r.Passed() and always closes the report.
std::string FormatTrialResults(const TrialResults& r, const TrialOptions& options) {
  std::ostringstream o;
  o << "kill trial: " << r.trials << " kills within " << options.killWithinMicroseconds / 1000 << " ms of a start, "
    << r.savesCompletedBeforeKills << " saves completed between them, generation " << r.lastGeneration << " at the end\n";
  o << "  after the kill the file was the old version " << r.keptOld << " times and the new one " << r.tookNew << " times; "
    << r.interruptedWrites << " kills interrupted a write (its temporary file was left and cleared by the next start)\n";
  o << "  torn " << r.torn << ", lost " << r.lost << ", failed starts " << r.failedStarts << ", game starts " << r.gameStarts
    << " (" << r.gameStartsFailed << " failed)\n";
  if (!r.firstProblem.empty()) o << "  first problem: " << r.firstProblem << "\n";
  o << (r.Passed() ? "kill trial passed\n" : "kill trial FAILED\n");
  return o.str();
}

}  // namespace slime::killtrial
