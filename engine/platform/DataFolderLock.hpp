#pragma once
// One running program per data folder: two games writing one store would overwrite each other's
// saves. The lock is an flock on a file in the folder, so the system drops it with the process
// (a crash leaves no stale lock behind) and it is not handed to programs the game starts.
#include <filesystem>
#include <string>

namespace puddle {

class DataFolderLock {
 public:
  enum class State {
    Held,           // this process has the folder
    HeldElsewhere,  // another process has it
    Unavailable,    // no lock file can be made there (a read-only folder): nothing is locked
  };

  explicit DataFolderLock(const std::filesystem::path& folder, const std::string& fileName = ".lock");
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  State GetState() const { return state_; }
  // Why the lock is Unavailable (empty otherwise).
  const std::string& Problem() const { return problem_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string problem_;
};

}  // namespace puddle
