/*
 * Turns the executable's folder into a list of content folders. The installed layout is tried
 * first, and the search for a list file runs if either of its two folders is missing. An empty
 * result means that nothing was found.
 */
#include "app/ContentLocation.hpp"

#include <fstream>
#include <string>

namespace slime {

namespace fs = std::filesystem;

namespace {

bool IsDirectory(const fs::path& path) {
  // The error_code overload makes a missing or unreadable path count as no directory instead of
  // throwing.
  std::error_code error;
  return fs::is_directory(path, error);
}

std::vector<fs::path> ReadRootsFile(const fs::path& file) {
  std::vector<fs::path> roots;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // getline strips only the newline, so a list with CRLF line ends would otherwise leave a
    // carriage return in each folder name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) roots.emplace_back(line);
  }
  return roots;
}

}  // namespace

std::vector<fs::path> FindContentRoots(const fs::path& executableDir) {
  if (executableDir.empty()) return {};
  const fs::path share = executableDir.parent_path() / "share" / "slime-parade";
  if (IsDirectory(share / "content") && IsDirectory(share / "baked")) return {share / "content", share / "baked"};

  // The build tree: the game lives in <build>/app, tools and tests two or three folders down.
  fs::path dir = executableDir;
  // Looks in four folders at most: from /b/tests/games/x these are x, games, tests and /b.
  for (int up = 0; up < 4 && !dir.empty(); ++up) {
    std::error_code error;
    const fs::path list = dir / kBuildTreeContentFile;
    if (fs::is_regular_file(list, error)) return ReadRootsFile(list);
    // The root is its own parent, so climbing further would read the same folder again.
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  return {};
}

fs::path RunningExecutableDir() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path();
}

}  // namespace slime
