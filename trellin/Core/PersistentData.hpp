#pragma once
// The persistent store: one value per record type, kept in memory and written as a whole to
// "persistentdata.json" in the application's persistent data folder. Nothing is saved by itself;
// callers save after their changes. Load, save and clear do their file work and JSON conversion on a
// worker thread and complete on the main thread.
//
// Records are C++ values: Get and GetOrCreate return copies; a change is stored with Set (a value,
// or a callback that changes the stored value in place), which also tells the written stream.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Exception.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/task/Task.hpp"
#include "trellin/Core/PersistentDataContainer.hpp"

namespace Quibblo::Trellin {

// Reading, writing or deleting the file failed.
class PersistentDataIOException : public puddle::Exception {
 public:
  using puddle::Exception::Exception;
};

class PersistentData : public std::enable_shared_from_this<PersistentData> {
 public:
  static constexpr const char* kFileName = "persistentdata.json";
  // A store holds a few flags; a bigger file is not one (and is never read whole into memory).
  static constexpr size_t kMaxFileBytes = 4u << 20;

  template <class T>
  using SetReferenceDelegate = std::function<void(T&)>;
  template <class T>
  using SetStructDelegate = std::function<void(T&)>;

  // A store on the file in the persistent data folder, or on `filePath`.
  PersistentData();
  explicit PersistentData(std::filesystem::path filePath);
  PersistentData(const PersistentData&) = delete;
  PersistentData& operator=(const PersistentData&) = delete;

  // The store of the run, or null.
  static std::shared_ptr<PersistentData> Current();
  static void SetCurrent(std::shared_ptr<PersistentData> store);
  // The platform's persistent data folder, read once on first use.
  static std::filesystem::path PersistentDataPath();
  // Overrides the folder (tests and tools); later stores use it.
  static void SetPersistentDataPath(std::filesystem::path folder);

  // When no store is current, a new one becomes current and is loaded; otherwise completes at once.
  static puddle::Task<void> InitializeInstanceAsync();
  // The same, loading on the calling thread.
  static void InitializeInstance();

  const std::filesystem::path& FilePath() const { return filePath_; }
  bool IsLoaded() const { return loaded_; }
  // False while saves cannot reach the file: it could not be read (the store lives in memory only),
  // or the folder or the last save failed. SaveProblem() says why.
  bool CanSave() const;
  std::string SaveProblem() const;

  // A missing file gives an empty store at once. A damaged file (text that is not a store, nested
  // too deeply or too large to be one) is moved aside to a backup name and the store starts empty
  // with a warning, so the game starts and the old data is kept for inspection. Records of types
  // this build does not know are kept as they are and written back unchanged.
  //
  // A file that cannot be read at all (no rights, not a regular file) or a damaged one that cannot
  // be moved aside leaves the store empty and in memory only: the game goes on, and no save ever
  // overwrites the file (one warning says that progress will not be saved). The load also clears a
  // stale temporary file of an interrupted save and tells, once, when the folder is not writable.
  puddle::Task<void> LoadAsync();
  void Load();
  // Writes a snapshot of the values as they are at the call. The text goes to a temporary file that
  // then replaces the old one, so a crash or a full disk never leaves a half-written file. Saves
  // are written in the order they were called. A save that fails (full disk, read-only folder)
  // keeps the old file whole and completes anyway: the game has nothing to do about it. The first
  // such failure is logged as a warning; later ones are quiet until a save succeeds again.
  puddle::Task<void> SaveAsync();
  // Empties the store and deletes the file.
  puddle::Task<void> ClearAsync();

  // Fails with the not-initialized message until the store has been loaded.
  PersistentDataContainer& Container();

  bool Has(std::type_index type);
  template <class T>
  bool Has() {
    return Has(std::type_index(typeid(T)));
  }

  template <class T>
  T Get() {
    return *static_cast<T*>(ExistingValue(TypeOf<T>()).value.get());
  }

  template <class T>
  T GetOrCreate() {
    const PersistentRecordType& type = TypeOf<T>();
    PersistentDataValue& entry = Container().GetOrCreatePersistentDataValue(type);
    if (!entry.value) entry.value = type.create();
    return *static_cast<T*>(entry.value.get());
  }

  template <class T>
  void Set(const T& value) {
    PersistentDataValue& entry = Container().GetOrCreatePersistentDataValue(TypeOf<T>());
    entry.value = std::make_shared<T>(value);
    Notify<T>();
  }

  // The entry must exist; `callback` changes the stored value in place.
  template <class T, class F>
  requires(std::is_invocable_v<F, T&> && !std::is_convertible_v<F, const T&>) void Set(F&& callback) {
    PersistentDataValue& entry = ExistingValue(TypeOf<T>());
    callback(*static_cast<T*>(entry.value.get()));
    Notify<T>();
  }

  template <class T>
  void Delete() {
    const PersistentRecordType& type = TypeOf<T>();
    ExistingValue(type);
    Container().Delete(type.type);
  }

  // Replays the last value written during this run, then every later write.
  template <class T>
  puddle::Observable<T> OnWrittenAsObservable() {
    return WrittenSubject<T>().AsObservable();
  }

  // Empties the store and makes it no longer current.
  void Dispose();

 private:
  template <class T>
  static const PersistentRecordType& TypeOf() {
    const PersistentRecordType* type = PersistentRecordTypes::Find(std::type_index(typeid(T)));
    if (!type) ThrowUnregistered(typeid(T).name());
    return *type;
  }
  [[noreturn]] static void ThrowUnregistered(const char* mangledName);
  PersistentDataValue& ExistingValue(const PersistentRecordType& type);

  template <class T>
  puddle::ReplaySubject<T>& WrittenSubject() {
    auto& slot = writtenSubjects_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<puddle::ReplaySubject<T>>(1);
    return *std::static_pointer_cast<puddle::ReplaySubject<T>>(slot);
  }
  template <class T>
  void Notify() {
    auto& subject = WrittenSubject<T>();
    subject.OnNext(Get<T>());
  }

  struct LoadOutcome;
  static LoadOutcome ReadStore(const std::filesystem::path& path);
  void ApplyLoad(LoadOutcome& outcome);
  void TakeSaveFailure(const std::string& problem);

  std::filesystem::path filePath_;
  bool loaded_ = false;
  bool inMemoryOnly_ = false;  // the file could not be read: never write over it
  std::string saveProblem_;    // why saves do not reach the file; empty while they do
  bool saveProblemTold_ = false;
  PersistentDataContainer container_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> writtenSubjects_;
  puddle::Task<void> pendingFileWork_;  // the last save or delete, which the next one waits for
};

}  // namespace Quibblo::Trellin
