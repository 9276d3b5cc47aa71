/*
 * Checks how FindContentRoots turns a program's folder into an ordered list of content folders.
 * Each test builds a small tree in its own TempDir, either an installed prefix or a build tree
 * with a list file, and compares the whole vector, so the order of the roots counts as well.
 */
#include "app/ContentLocation.hpp"

#include <gtest/gtest.h>

#include "tests/engine/support/TempDir.hpp"

namespace slime {
namespace content_location_test {

namespace fs = std::filesystem;
using puddle::testing::TempDir;

void MakeDirs(const TempDir& dir, const std::vector<std::string>& folders) {
  for (const auto& folder : folders) fs::create_directories(dir.Path() / folder);
}

TEST(ContentLocation, AnInstalledGameTakesTheContentOfItsOwnPrefix) {
  TempDir dir;
  MakeDirs(dir, {"usr/bin", "usr/share/slime-parade/content", "usr/share/slime-parade/baked"});
  // A build tree's list further up must not win over the installed content.
  dir.Write(kBuildTreeContentFile, "/elsewhere/content\n");
  const auto share = dir.Path() / "usr/share/slime-parade";
  EXPECT_EQ(FindContentRoots(dir.Path() / "usr/bin"), (std::vector<fs::path>{share / "content", share / "baked"}));
}

TEST(ContentLocation, ABuildTreeProgramReadsTheListBesideItOrAFewFoldersUp) {
  struct Case {
    const char* what;
    std::string listAt;      // folder of the list, relative to the temporary folder
    std::string executable;  // folder of the program
    bool found;
  };
  // The last two found and missed depths fix the search limit: a list three folders up is read,
  // one four folders up is not.
  const std::vector<Case> cases = {
      {"beside the program", "build", "build", true},
      {"the game in <build>/app", "build", "build/app", true},
      {"a tool three folders down", "build", "build/tools/soak/x", true},
      {"too far up", "build", "build/a/b/c/d", false},
      {"no list anywhere", "", "build/app", false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    MakeDirs(dir, {c.executable});
    // The carriage return and the blank line must not show up in the roots. The listed folders are
    // not created here, so they are returned as written.
    if (!c.listAt.empty()) dir.Write(c.listAt + "/" + kBuildTreeContentFile, "/src/content\r\n\n/build/content\n");
    const auto roots = FindContentRoots(dir.Path() / c.executable);
    if (c.found) EXPECT_EQ(roots, (std::vector<fs::path>{"/src/content", "/build/content"})) << c.what;
    else EXPECT_TRUE(roots.empty()) << c.what;
  }
}

TEST(ContentLocation, AHalfInstalledPrefixIsNotTakenForAnInstall) {
  TempDir dir;
  MakeDirs(dir, {"p/bin", "p/share/slime-parade/content"});  // the baked content is missing
  // There is no list file either, so the answer is empty rather than the one folder that exists.
  EXPECT_TRUE(FindContentRoots(dir.Path() / "p/bin").empty());
}

}  // namespace content_location_test
}  // namespace slime
