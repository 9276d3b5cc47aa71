/*
 * Checks who may hold the lock on a data folder: two objects in one process, a process that gets
 * killed, and a program started by the holder. Taking the lock is done by the constructor, which
 * reports a refusal through its state, and the lock ends with the object.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/DataFolderLock.hpp"

namespace fs = std::filesystem;
using puddle::DataFolderLock;
using State = DataFolderLock::State;

namespace {

class DataFolderLockTest : public ::testing::Test {
 protected:
  // The process id keeps parallel test runs apart. Only the parent is cleared and the folder is
  // not made, so the lock has to create it.
  void SetUp() override {
    folder = fs::temp_directory_path() / ("puddle-lock-" + std::to_string(getpid())) / "data";
    fs::remove_all(folder.parent_path());
  }
  void TearDown() override { fs::remove_all(folder.parent_path()); }
  fs::path folder;
};

}  // namespace

TEST_F(DataFolderLockTest, OneHolderAtATimeAndFreeAgainWhenItEnds) {
  {
    DataFolderLock first(folder);
    EXPECT_EQ(first.GetState(), State::Held);  // the folder did not exist: it was made
    DataFolderLock second(folder);
    EXPECT_EQ(second.GetState(), State::HeldElsewhere);
    EXPECT_EQ(second.Problem(), "");
  }
  DataFolderLock later(folder);
  EXPECT_EQ(later.GetState(), State::Held);
}

// A game that crashes (here: killed) leaves no stale lock: the system drops it with the process.
TEST_F(DataFolderLockTest, AKilledHolderLeavesTheFolderFree) {
  // The pipe makes the parent wait until the child has tried the lock; without it the checks below
  // could run too early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataFolderLock held(folder);
    char byte = held.GetState() == State::Held ? 'y' : 'n';
    (void)!write(ready[1], &byte, 1);
    pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  EXPECT_EQ(DataFolderLock(folder).GetState(), State::HeldElsewhere);
  kill(child, SIGKILL);
  // The kill is asynchronous, so the lock is certain to be dropped only once the child has been
  // reaped.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(DataFolderLock(folder).GetState(), State::Held);
  close(ready[0]);
  close(ready[1]);
}

// A program the game starts (the web view helper) does not inherit the lock and keep it.
TEST_F(DataFolderLockTest, ProgramsStartedByTheHolderDoNotKeepTheLock) {
  pid_t helper;
  {
    DataFolderLock held(folder);
    ASSERT_EQ(held.GetState(), State::Held);
    helper = fork();
    ASSERT_GE(helper, 0);
    if (helper == 0) {
      // The helper sleeps far longer than the wait below, so it is still running when the lock is
      // tried again.
      execlp("sleep", "sleep", "5", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  usleep(100 * 1000);  // the helper has been exec'd
  EXPECT_EQ(DataFolderLock(folder).GetState(), State::Held);
  kill(helper, SIGKILL);
  waitpid(helper, nullptr, 0);
}

TEST_F(DataFolderLockTest, AFolderThatCannotHoldALockFileIsUnavailableNotTaken) {
  fs::create_directories(folder.parent_path());
  std::ofstream(folder.parent_path() / "file") << "x";
  // A regular file stands where the parent folder should be, so nothing can be created beneath it.
  DataFolderLock lock(folder.parent_path() / "file" / "data");
  EXPECT_EQ(lock.GetState(), State::Unavailable);
  EXPECT_NE(lock.Problem().find("cannot open"), std::string::npos) << lock.Problem();
}
