// slime-kill-trial: kills the game's store at random moments of its saves and checks that nothing
// is torn or lost and that the next start works (see KillTrial.hpp).
//
//   slime-kill-trial [--trials N] [--data-dir DIR] [--kill-within MS] [--game PATH] [--game-every K]
//                    [--seed S]
#include <iostream>
#include <string>
#include <vector>

#include "tools/common/CommandLine.hpp"
#include "tools/killtrial/KillTrial.hpp"
#include "tools/killtrial/SaveLoop.hpp"

namespace {

// The defaults named here repeat those of TrialOptions (30 milliseconds stand there as 30000
// microseconds), so a change to one needs the other.
constexpr const char* kUsage =
    "usage: slime-kill-trial [--trials N] [--data-dir DIR] [--kill-within MS] [--game PATH] [--game-every K]\n"
    "                        [--seed S]\n"
    "  N times (default 1000): start the store on DIR (default /tmp/slime-kill-trial), let it save\n"
    "  again and again, kill it with SIGKILL within MS milliseconds (default 30), and check that the\n"
    "  file is the old or the new generation, whole, and that the next start loads it cleanly. With\n"
    "  --game (slime-parade), the game is started on the folder every K trials (default 100) and at\n"
    "  the end, and must reach its title. Exit status 0 only when nothing was torn or lost.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // With exactly `--saver DIR` the program is the save loop itself, and -1 lets it save until it
  // is killed or a save fails. This must come before the option loop, which would refuse `--saver`
  // as unknown.
  if (args.size() == 2 && args[0] == "--saver") return slime::killtrial::RunSaveLoop(args[1], -1);

  slime::killtrial::TrialOptions options;
  try {
    for (slime::tools::OptionReader reader(args); reader.Next();) {
      const std::string& a = reader.Option();
      if (a == "--help" || a == "-h") {
        std::cout << kUsage;
        return 0;
      } else if (a == "--trials") {
        options.trials = reader.PositiveValue<int>();
      } else if (a == "--data-dir") {
        options.dataDir = std::filesystem::absolute(reader.Value());
      } else if (a == "--kill-within") {
        // Milliseconds on the command line, microseconds in the options: 30 becomes 30000.
        options.killWithinMicroseconds = reader.PositiveValue<int>() * 1000;
      } else if (a == "--game") {
        options.game = std::filesystem::absolute(reader.Value());
      } else if (a == "--game-every") {
        options.gameEvery = reader.PositiveValue<int>();
      } else if (a == "--seed") {
        options.seed = static_cast<unsigned long long>(reader.PositiveValue());
      } else {
        // Thrown so that an unknown option ends like any other exception of the loop: message and
        // usage on stderr, status 2.
        throw std::invalid_argument("unknown option '" + a + "'");
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "slime-kill-trial: " << e.what() << "\n" << kUsage;
    return 2;
  }
  // The trial gets the path of this program because the save loop lives in the same executable,
  // behind `--saver`.
  auto results = slime::killtrial::RunKillTrial(options, slime::tools::SelfPath(argv[0]));
  std::cout << slime::killtrial::FormatTrialResults(results, options);
  // Status 1 means that the trial ran and did not pass, which keeps it apart from the 2 of a wrong
  // command line.
  return results.Passed() ? 0 : 1;
}
