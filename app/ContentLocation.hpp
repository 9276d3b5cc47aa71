#pragma once
// Where the game's content is, found from where its executable is, so that an installed game can be
// moved to another prefix and no folder of the build tree is written into the program.
#include <filesystem>
#include <vector>

namespace slime {

// File beside the build tree's root that lists the build's content folders, one a line.
inline constexpr const char* kBuildTreeContentFile = "slime-parade-content.roots";

// The content folders of a game whose executable lies in `executableDir`:
//  - installed: <prefix>/share/slime-parade/content and .../baked, with the executable in <prefix>/bin;
//  - build tree: the folders listed in kBuildTreeContentFile in the executable's folder or one of
//    the few above it (the game, the tools and the tests of one build share one list).
// Empty when neither is there.
std::vector<std::filesystem::path> FindContentRoots(const std::filesystem::path& executableDir);

// The folder of the running executable (empty if the system cannot tell).
std::filesystem::path RunningExecutableDir();

}  // namespace slime
