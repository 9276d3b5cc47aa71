#pragma once
// One soak run inside the game's own process: the real game (slime::PrepareGameApplication) with
// a RandomPlayer at its input, headless, for a number of frames. It reports on stdout, one line
// each, which the soak driver reads back:
//   soak-sample frame=600 objects=812 scene=Game01
//   soak-end frames=20000 status=0 taps=... (gesture counts)
//   soak-scenes Game01:18000,Top:2000 (frames played in each scene)
#include <string>
#include <vector>

namespace slime::soak {

// `args` are the game's own options (--headless, --frames, --scene, --data-dir, ...) and these:
//   --soak-seed N        the player's seed (default 1)
//   --sample-every N     frames between two samples of the live object count (default 300)
//   --enter NAME         once the boot has opened its first scene, opens NAME the way the shell
//                        does (through the scene manager), so that a game has its header menu
//   --return-after N     opens it again when play has been elsewhere for N frames (default 120; 0: never)
// Returns the game's exit status.
int RunSoakInThisProcess(const std::string& program, std::vector<std::string> args);

// Prints the scene addresses of the game's content, one a line.
int ListScenes();

}  // namespace slime::soak
