// The shell with a store it cannot read or cannot write: the child still gets the notice and the
// title, and a grown-up reading the log finds one clear warning instead of a black screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "tests/games/top/ShellApp.hpp"

using Quibblo::Top::testing::ShellApp;
using puddle::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// Warnings and errors of the run.
class LoggedProblems {
 public:
  // The sink keeps a pointer to this object, so it must stay where it was built until the
  // destructor resets the sink. The tests declare it outside the app's block, so what the app logs
  // while shutting down is caught too.
  LoggedProblems() {
    puddle::Log::SetSink([this](puddle::LogLevel level, std::string_view message) {
      if (level >= puddle::LogLevel::Warning) lines.emplace_back(message);
    });
  }
  ~LoggedProblems() { puddle::Log::ResetSink(); }
  size_t Count(const std::string& part) const {
    size_t n = 0;
    // A line adds 0 or 1 however often it holds the text, so this counts lines, not occurrences.
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

// From the start to the title through the notice, as a first start goes.
void PlayToTheTitle(ShellApp& app) {
  app.Frames(30);
  // A failed ASSERT leaves only this helper; the calling test still runs its own checks.
  ASSERT_EQ(app.Scene(), "Title") << "the launcher never got past its black screen";
  EXPECT_FALSE(app.Active("Canvas/Black")) << "the notice is shown";
  ASSERT_TRUE(app.Tap("Canvas/LoadButton"));
  app.Frames(60);
  EXPECT_EQ(app.Scene(), "Top");
}

// One obstacle: `make` puts it in the data folder before the app starts, and `unchanged` looks at
// it again once the app is gone.
struct Trouble {
  const char* name;
  std::function<void(const fs::path& folder)> make;
  std::function<bool(const fs::path& folder)> unchanged;
  bool needsUnprivilegedUser = false;
};

}  // namespace

TEST(ShellStoreTrouble, AStoreFileThatCannotBeReadStillOpensTheTitleAndIsNeverOverwritten) {
  const std::vector<Trouble> cases = {
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo((f / "persistentdata.json").c_str(), 0644), 0); },
       [](const fs::path& f) { return fs::is_fifo(fs::symlink_status(f / "persistentdata.json")); }},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f / "persistentdata.json"); },
       [](const fs::path& f) { return fs::read_symlink(f / "persistentdata.json") == "/dev/zero"; }},
      {"a folder", [](const fs::path& f) { fs::create_directories(f / "persistentdata.json" / "x"); },
       [](const fs::path& f) { return fs::is_directory(f / "persistentdata.json" / "x"); }},
      {"a damaged file in a read-only folder",
       [](const fs::path& f) {
         // The temporary stream closes at the end of the statement, so the text is on disk before
         // the folder is locked.
         std::ofstream(f / "persistentdata.json") << "{\"persistentDataValues\":[";
         // Without the write bit no entry can be created, renamed or removed here; the exec bit
         // keeps the file reachable for reading.
         fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec);
       },
       [](const fs::path& f) {
         std::ifstream in(f / "persistentdata.json");
         return std::string(std::istreambuf_iterator<char>(in), {}) == "{\"persistentDataValues\":[";
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsUnprivilegedUser && geteuid() == 0) continue;  // root may write anywhere
    TempDir data;
    c.make(data.Path());
    LoggedProblems log;
    {
      ShellApp app(data.Path());
      PlayToTheTitle(app);
    }
    EXPECT_TRUE(c.unchanged(data.Path()));
    EXPECT_EQ(log.Count("progress will not be saved"), 1u);
    EXPECT_EQ(log.Count("Unobserved task error"), 0u);
    EXPECT_EQ(log.lines.size(), 1u) << log.lines.back();
    // Gives the write bit back, as the locked folder's file could not be deleted without it.
    fs::permissions(data.Path(), fs::perms::owner_all, fs::perm_options::add);
  }
}

TEST(ShellStoreTrouble, ADataFolderThatCannotBeWrittenIsNamedOnceAtStartAndPlayGoesOn) {
  TempDir scratch;
  std::ofstream(scratch.Path() / "blocker") << "a file where the data folder should be";
  // A path below a regular file can never become a folder, not even for root, so this case needs
  // no skip.
  const fs::path folder = scratch.Path() / "blocker" / "slime-parade";
  LoggedProblems log;
  {
    ShellApp app(folder);
    app.Frames(2);
    // Checked before play begins, which ties the warning to the start and not to the first save.
    EXPECT_EQ(log.Count("Progress cannot be saved"), 1u);
    EXPECT_EQ(log.Count(folder.string()), 1u);
    PlayToTheTitle(app);  // the confirmation's save fails without a word more
  }
  // One line in all, so both texts counted above stand in the same warning.
  EXPECT_EQ(log.lines.size(), 1u) << log.lines.back();
  EXPECT_EQ(log.Count("Unobserved task error"), 0u);
}
