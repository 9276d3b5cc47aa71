#include "trellin/Core/PersistentData.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cxxabi.h>
#include <fstream>
#include <optional>
#include <sstream>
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

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PersistentDataIOException("Cannot open '" + path.string() + "' for reading.");
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw PersistentDataIOException("Cannot read '" + path.string() + "'.");
  return ss.str();
}

// The first free name beside the file: persistentdata.json.damaged, .damaged-1, ...
fs::path BackupPathFor(const fs::path& path) {
  fs::path candidate = path.string() + ".damaged";
  std::error_code ec;
  for (int i = 1; fs::exists(candidate, ec); ++i) candidate = path.string() + ".damaged-" + std::to_string(i);
  return candidate;
}

// Moves the damaged file aside; fails (keeping the file where it is) when that is impossible, since
// starting empty would let the next save overwrite the only copy.
fs::path MoveAside(const fs::path& path) {
  fs::path backup = BackupPathFor(path);
  std::error_code ec;
  fs::rename(path, backup, ec);
  if (ec) {
    fs::copy_file(path, backup, ec);
    if (ec) {
      throw PersistentDataIOException("The persistent data file '" + path.string() +
                                      "' is damaged and cannot be moved aside: " + ec.message());
    }
  }
  return backup;
}

struct LoadOutcome {
  PersistentDataContainer container;
  std::string warning;
  std::exception_ptr error;
};

LoadOutcome ReadStore(const fs::path& path) {
  LoadOutcome outcome;
  try {
    std::error_code ec;
    if (!fs::exists(path, ec)) return outcome;
    std::string text = ReadWholeFile(path);
    try {
      outcome.container = PersistentDataContainer::FromJsonText(text);
    } catch (const PersistentDataFormatException& e) {
      fs::path backup = MoveAside(path);
      outcome.container = PersistentDataContainer();
      outcome.warning = "The persistent data file '" + path.string() + "' is damaged (" + e.what() +
                        "); it was moved to '" + backup.string() + "' and the store starts empty.";
    }
  } catch (...) {
    outcome.error = std::current_exception();
  }
  return outcome;
}

// Writes the whole text to a temporary file beside `path`, flushes it to the disk and renames it
// over `path`: readers see the old file or the new one, never a part.
void WriteAtomically(const fs::path& path, const std::string& text) {
  fs::path temporary = path.string() + ".tmp";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) throw PersistentDataIOException("Cannot write '" + temporary.string() + "': " + ErrnoText());
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = ok && std::fflush(f) == 0;
  ok = ok && ::fsync(fileno(f)) == 0;
  std::string failure = ok ? std::string() : ErrnoText();
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    failure = ErrnoText();
  }
  std::error_code ec;
  if (!ok) {
    fs::remove(temporary, ec);
    throw PersistentDataIOException("Cannot write '" + path.string() + "': " + failure);
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    throw PersistentDataIOException("Cannot replace '" + path.string() + "': " + ec.message());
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

puddle::Task<void> PersistentData::LoadAsync() {
  auto keepAlive = weak_from_this().lock();
  auto outcome = std::make_shared<LoadOutcome>();
  std::error_code ec;
  // A missing file gives the empty store at once, without a thread switch.
  if (fs::exists(filePath_, ec)) {
    std::function<void()> job = [outcome, path = filePath_] { *outcome = ReadStore(path); };
    puddle::Task<void> read = RunOnWorker(std::move(job));
    co_await read;
  }
  if (outcome->error) std::rethrow_exception(outcome->error);
  if (!outcome->warning.empty()) puddle::Log::Warning(outcome->warning);
  container_ = std::move(outcome->container);
  loaded_ = true;
}

void PersistentData::Load() {
  LoadOutcome outcome = ReadStore(filePath_);
  if (outcome.error) std::rethrow_exception(outcome.error);
  if (!outcome.warning.empty()) puddle::Log::Warning(outcome.warning);
  container_ = std::move(outcome.container);
  loaded_ = true;
}

puddle::Task<void> PersistentData::SaveAsync() {
  auto keepAlive = weak_from_this().lock();
  // A store that never read its file must not overwrite it.
  auto snapshot = std::make_shared<PersistentDataContainer>(Container().Snapshot());
  fs::path path = filePath_;
  if (path.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) throw PersistentDataIOException("Cannot create the folder '" + path.parent_path().string() + "': " + ec.message());
  }
  std::function<void()> job = [snapshot, path] { WriteAtomically(path, snapshot->ToJsonText()); };
  puddle::Task<void> write = AfterPrevious(pendingFileWork_, std::move(job));
  pendingFileWork_ = write;
  co_await write;
}

puddle::Task<void> PersistentData::ClearAsync() {
  auto keepAlive = weak_from_this().lock();
  Container().Clear();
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
  }
}

PersistentDataContainer& PersistentData::Container() {
  if (!loaded_) throw puddle::InvalidOperationException("PersistentDataContainer has not initialized yet. Please call LoadAsync().");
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
