#include "trellin/Core/PersistentData.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cxxabi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <optional>
#include <unistd.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/task/Waits.hpp"

namespace Quibblo::Trellin {

namespace fs = std::filesystem;

namespace {

std::shared_ptr<PersistentData>& CurrentStore() {
  static std::shared_ptr<PersistentData> current;
  return current;
}

std::optional<fs::path>& PathSlot() {
  static std::optional<fs::path> path;
  return path;
}

std::string ErrnoText() { return std::strerror(errno); }

fs::path TemporaryPathFor(const fs::path& path) { return path.string() + ".tmp"; }

// Closes a file descriptor when it goes.
struct FileDescriptor {
  int fd = -1;
  explicit FileDescriptor(int f) : fd(f) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

enum class StoreFileRead { Read, Missing, Unreadable, TooLarge };

// Reads the store file into `text`, at most kMaxFileBytes of it. Anything that is not a regular
// file (a FIFO would block the open or the read for ever, a device may never end) is never read.
StoreFileRead ReadStoreFile(const fs::path& path, std::string& text, std::string& why) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return StoreFileRead::Missing;
    why = ErrnoText();
    return StoreFileRead::Unreadable;
  }
  if (!S_ISREG(info.st_mode)) {
    why = "it is not a regular file";
    return StoreFileRead::Unreadable;
  }
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return StoreFileRead::Missing;
    why = ErrnoText();
    return StoreFileRead::Unreadable;
  }
  // It may have been replaced between the look and the open.
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "it is not a regular file";
    return StoreFileRead::Unreadable;
  }
  text.clear();
  char chunk[1 << 14];
  for (;;) {
    ssize_t got = ::read(file.fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = ErrnoText();
      return StoreFileRead::Unreadable;
    }
    if (got == 0) return StoreFileRead::Read;
    text.append(chunk, static_cast<size_t>(got));
    if (text.size() > PersistentData::kMaxFileBytes) return StoreFileRead::TooLarge;
  }
}

// The first free name beside the file: persistentdata.json.damaged, .damaged-1, ...
fs::path BackupPathFor(const fs::path& path) {
  fs::path candidate = path.string() + ".damaged";
  std::error_code ec;
  for (int i = 1; fs::exists(fs::symlink_status(candidate, ec)); ++i) candidate = path.string() + ".damaged-" + std::to_string(i);
  return candidate;
}

// Moves the damaged file aside; empty on success, else why it could not (then the file stays
// where it is, since starting to save over it would lose the only copy).
std::string MoveAside(const fs::path& path, fs::path& backup) {
  backup = BackupPathFor(path);
  std::error_code ec;
  fs::rename(path, backup, ec);
  return ec ? ec.message() : std::string();
}

// Makes sure that a save could write beside `path`: the folder exists and a new file can be made
// in it. Clears whatever an interrupted save left at the temporary name (a file, a folder, a link,
// a FIFO). Empty when all is well, else why saves will fail.
std::string PrepareFolderForSaves(const fs::path& path, bool& clearedTemporary) {
  std::error_code ec;
  fs::path folder = path.parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) return ec.message();
  }
  fs::path temporary = TemporaryPathFor(path);
  if (fs::exists(fs::symlink_status(temporary, ec))) {
    fs::remove_all(temporary, ec);
    if (ec) return "a stale '" + temporary.filename().string() + "' cannot be removed: " + ec.message();
    clearedTemporary = true;
  }
  FileDescriptor probe(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (probe.fd < 0) return ErrnoText();
  ::unlink(temporary.c_str());
  return {};
}

std::string FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path().string() : fs::current_path().string();
}

std::string FolderProblemWarning(const fs::path& path, const std::string& why) {
  return "Progress cannot be saved: the data folder '" + FolderOf(path) + "' is not writable (" + why +
         "). The game goes on, but nothing it remembers will be there at the next start.";
}

// The running platform keeps the folder's files where they last (a browser copies them back into
// its own storage).
void TellPlatformFilesChanged() {
  if (!puddle::Engine::HasCurrent()) return;
  if (puddle::Platform* platform = puddle::Engine::Current().GetPlatform()) platform->PersistentDataChanged();
}

// Writes the whole text to a temporary file beside `path`, flushes it to the disk and renames it
// over `path`: readers see the old file or the new one, never a part.
void WriteAtomically(const fs::path& path, const std::string& text) {
  fs::path temporary = TemporaryPathFor(path);
  std::error_code ec;
  // Only a regular file of our own is written at the temporary name: never through a link, and
  // never into a FIFO, whose open would wait for a reader.
  auto status = fs::symlink_status(temporary, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) fs::remove_all(temporary, ec);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) throw PersistentDataIOException("cannot write '" + temporary.string() + "': " + ErrnoText());
  std::string failure;
  {
    FileDescriptor file(fd);
    size_t written = 0;
    while (written < text.size()) {
      ssize_t n = ::write(file.fd, text.data() + written, text.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failure = ErrnoText();
        break;
      }
      written += static_cast<size_t>(n);
    }
    if (failure.empty() && ::fsync(file.fd) != 0) failure = ErrnoText();
    if (failure.empty() && ::close(file.fd) != 0) failure = ErrnoText();
    file.fd = -1;
  }
  if (!failure.empty()) {
    fs::remove(temporary, ec);
    throw PersistentDataIOException("cannot write '" + path.string() + "': " + failure);
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    std::string why = ec.message();
    fs::remove(temporary, ec);
    throw PersistentDataIOException("cannot replace '" + path.string() + "': " + why);
  }
  // The rename itself reaches the disk with the folder.
  if (path.has_parent_path()) {
    FileDescriptor folder(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd >= 0) ::fsync(folder.fd);
  }
}

void DeleteFile(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) throw PersistentDataIOException("Cannot delete '" + path.string() + "': " + ec.message());
}

// Runs `work` on a worker thread and completes on the main thread with its outcome. Without an
// engine (tools) the work runs on the calling thread.
puddle::Task<void> RunOnWorker(std::function<void()> work) {
  if (!puddle::FrameScheduler::HasCurrent()) {
    work();
    co_return;
  }
  co_await puddle::SwitchToWorkerThread();
  std::exception_ptr error;
  try {
    work();
  } catch (...) {
    error = std::current_exception();
  }
  co_await puddle::SwitchToMainThread();
  if (error) std::rethrow_exception(error);
}

// Waits for earlier file work of the store; its failure was reported to its own caller.
puddle::Task<void> AfterPrevious(puddle::Task<void> previous, std::function<void()> work) {
  try {
    co_await previous;
  } catch (...) {
  }
  puddle::Task<void> run = RunOnWorker(std::move(work));
  co_await run;
}

}  // namespace

PersistentData::PersistentData() : PersistentData(PersistentDataPath() / kFileName) {}

PersistentData::PersistentData(fs::path filePath) : filePath_(std::move(filePath)) {}

std::shared_ptr<PersistentData> PersistentData::Current() { return CurrentStore(); }

void PersistentData::SetCurrent(std::shared_ptr<PersistentData> store) { CurrentStore() = std::move(store); }

fs::path PersistentData::PersistentDataPath() {
  auto& slot = PathSlot();
  if (!slot) {
    fs::path path;
    if (puddle::Engine::HasCurrent()) {
      if (puddle::Platform* platform = puddle::Engine::Current().GetPlatform()) path = platform->PersistentDataPath();
    }
    if (path.empty()) {
      std::error_code ec;
      path = fs::temp_directory_path(ec) / "puddle-persistent-data";
      puddle::Log::Warning("No persistent data folder is known; using '" + path.string() + "'.");
    }
    slot = path;
  }
  return *slot;
}

void PersistentData::SetPersistentDataPath(fs::path folder) { PathSlot() = std::move(folder); }

puddle::Task<void> PersistentData::InitializeInstanceAsync() {
  if (CurrentStore()) co_return;
  auto store = std::make_shared<PersistentData>();
  CurrentStore() = store;
  co_await store->LoadAsync();
}

void PersistentData::InitializeInstance() {
  if (CurrentStore()) return;
  auto store = std::make_shared<PersistentData>();
  CurrentStore() = store;
  store->Load();
}

// What the load found; the main thread takes it over and tells the warnings.
struct PersistentData::LoadOutcome {
  PersistentDataContainer container;
  std::vector<std::string> warnings;
  std::string info;
  bool inMemoryOnly = false;  // the file is there but could not be read: never write over it
  std::string folderProblem;  // why saves will fail
};

PersistentData::LoadOutcome PersistentData::ReadStore(const fs::path& path) {
  LoadOutcome outcome;
  const std::string where = "The persistent data file '" + path.string() + "'";
  const std::string goesOn = "; the game goes on with an empty store, and progress will not be saved.";
  std::string text, why;
  StoreFileRead read = ReadStoreFile(path, text, why);
  if (read == StoreFileRead::Unreadable) {
    outcome.inMemoryOnly = true;
    outcome.warnings.push_back(where + " cannot be read (" + why + ")" + goesOn);
    return outcome;
  }
  std::string damage;
  if (read == StoreFileRead::TooLarge) {
    damage = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
  } else if (read == StoreFileRead::Read) {
    try {
      outcome.container = PersistentDataContainer::FromJsonText(text);
    } catch (const PersistentDataFormatException& e) {
      damage = e.what();
    }
  }
  if (!damage.empty()) {
    outcome.container = PersistentDataContainer();
    fs::path backup;
    std::string notMoved = MoveAside(path, backup);
    if (!notMoved.empty()) {
      outcome.inMemoryOnly = true;
      outcome.warnings.push_back(where + " is damaged (" + damage + ") and cannot be moved aside (" + notMoved + ")" + goesOn);
      return outcome;
    }
    outcome.warnings.push_back(where + " is damaged (" + damage + "); it was moved to '" + backup.string() +
                               "' and the store starts empty.");
  }
  bool cleared = false;
  outcome.folderProblem = PrepareFolderForSaves(path, cleared);
  if (cleared) outcome.info = "Removed what an interrupted save left at '" + TemporaryPathFor(path).string() + "'.";
  return outcome;
}

void PersistentData::ApplyLoad(LoadOutcome& outcome) {
  for (const auto& warning : outcome.warnings) puddle::Log::Warning(warning);
  if (!outcome.info.empty()) puddle::Log::Info(outcome.info);
  inMemoryOnly_ = outcome.inMemoryOnly;
  saveProblem_ = inMemoryOnly_ ? "the file could not be read; the store lives in memory only" : outcome.folderProblem;
  saveProblemTold_ = inMemoryOnly_;
  if (!outcome.folderProblem.empty() && !inMemoryOnly_) {
    puddle::Log::Warning(FolderProblemWarning(filePath_, outcome.folderProblem));
    saveProblemTold_ = true;
  }
  container_ = std::move(outcome.container);
  loaded_ = true;
}

puddle::Task<void> PersistentData::LoadAsync() {
  auto keepAlive = weak_from_this().lock();
  auto outcome = std::make_shared<LoadOutcome>();
  std::error_code ec;
  // A missing file gives the empty store at once, without a thread switch.
  if (fs::exists(filePath_, ec) || ec) {
    std::function<void()> job = [outcome, path = filePath_] { *outcome = ReadStore(path); };
    puddle::Task<void> read = RunOnWorker(std::move(job));
    co_await read;
  } else {
    *outcome = ReadStore(filePath_);
  }
  ApplyLoad(*outcome);
}

void PersistentData::Load() {
  LoadOutcome outcome = ReadStore(filePath_);
  ApplyLoad(outcome);
}

bool PersistentData::CanSave() const { return loaded_ && saveProblem_.empty(); }

std::string PersistentData::SaveProblem() const { return loaded_ ? saveProblem_ : "the store has not been loaded"; }

void PersistentData::TakeSaveFailure(const std::string& problem) {
  saveProblem_ = problem;
  if (saveProblemTold_) {
    puddle::Log::Debug("The persistent data was not saved: " + problem);
    return;
  }
  saveProblemTold_ = true;
  puddle::Log::Warning("Progress cannot be saved: " + problem +
                       ". The game goes on, but nothing it remembers will be there at the next start.");
}

puddle::Task<void> PersistentData::SaveAsync() {
  auto keepAlive = weak_from_this().lock();
  // A store that never read its file must not overwrite it.
  auto snapshot = std::make_shared<PersistentDataContainer>(Container().Snapshot());
  if (inMemoryOnly_) {
    puddle::Log::Debug("The persistent data stays in memory: its file could not be read.");
    co_return;
  }
  fs::path path = filePath_;
  if (path.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
      TakeSaveFailure("the data folder '" + path.parent_path().string() + "' cannot be made (" + ec.message() + ")");
      co_return;
    }
  }
  std::function<void()> job = [snapshot, path] { WriteAtomically(path, snapshot->ToJsonText()); };
  puddle::Task<void> write = AfterPrevious(pendingFileWork_, std::move(job));
  pendingFileWork_ = write;
  try {
    co_await write;
  } catch (const PersistentDataIOException& e) {
    TakeSaveFailure(e.what());
    co_return;
  }
  saveProblem_.clear();
  saveProblemTold_ = false;
  TellPlatformFilesChanged();
}

puddle::Task<void> PersistentData::ClearAsync() {
  auto keepAlive = weak_from_this().lock();
  Container().Clear();
  if (inMemoryOnly_) co_return;  // the file it could not read stays as it is
  std::error_code ec;
  // Waits for a save still in flight, so that it cannot bring the file back afterwards.
  if (fs::exists(filePath_, ec) || !pendingFileWork_.IsCompleted()) {
    std::function<void()> job = [path = filePath_] {
      std::error_code existsError;
      if (fs::exists(path, existsError)) DeleteFile(path);
    };
    puddle::Task<void> remove = AfterPrevious(pendingFileWork_, std::move(job));
    pendingFileWork_ = remove;
    co_await remove;
    TellPlatformFilesChanged();
  }
}

PersistentDataContainer& PersistentData::Container() {
  if (!loaded_)
    throw puddle::InvalidOperationException("PersistentDataContainer has not initialized yet. Please call LoadAsync().");
  return container_;
}

bool PersistentData::Has(std::type_index type) { return Container().Exists(type); }

PersistentDataValue& PersistentData::ExistingValue(const PersistentRecordType& type) {
  PersistentDataValue* entry = Container().Find(type.type);
  if (!entry || !entry->value) {
    throw puddle::ArgumentOutOfRangeException("Type of '" + type.fullName + "' not contains in PersistentValueContainer.");
  }
  return *entry;
}

void PersistentData::ThrowUnregistered(const char* mangledName) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangledName;
  std::free(demangled);
  throw puddle::InvalidOperationException("Type of '" + name +
                                          "' is not a registered persistent record (PersistentRecordTypes::Register).");
}

void PersistentData::Dispose() {
  container_.Clear();
  if (CurrentStore().get() == this) CurrentStore().reset();
}

}  // namespace Quibblo::Trellin
