#include "engine/platform/DataFolderLock.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace puddle {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder, const std::string& fileName) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path file = folder / fileName;
  // O_CLOEXEC: a helper program started by the game must not keep the folder after the game ends.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    problem_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    return;
  }
  int result;
  do {
    result = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    state_ = State::Held;
    return;
  }
  const int why = errno;
  ::close(fd_);
  fd_ = -1;
  if (why == EWOULDBLOCK) {
    state_ = State::HeldElsewhere;
  } else {
    problem_ = "cannot lock " + file.string() + ": " + std::strerror(why);
  }
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file drops the lock
}

}  // namespace puddle
