#pragma once
// The content catalog: finds scenes, layouts, data assets and media by address and loads them.
// It indexes folders of files; each kind of file is recognised by its suffix and may yield one or
// several addresses (an atlas names all its sprites). Loaded assets stay until released.
//
// The catalog notes which scenes use each file: the scene being built when its assets are asked
// for (or, outside a build, the active scene), and through a data asset every file it refers to.
// When a scene goes, the memory that only gone scenes used and that the assets can read again by
// themselves (decoded pictures) is given back; the assets and references to them stay valid.
//
// Kinds the core knows: "<Address>.scene.json", "<Address>.layout.json", "<Address>.asset.json".
// Media and animation register theirs (atlases, pictures, sounds, clips, controllers, timelines).
//
// Heavy kinds (pictures, sounds) split loading in two: a thread-safe preparation that reads and
// decodes the file, and a finish on the main thread that makes the assets. The asynchronous loads
// prepare everything a document needs on worker threads, side by side, before building it.
#include <filesystem>
#include <functional>
#include <map>
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Exception.hpp"
#include "engine/core/Scene.hpp"
#include "engine/task/Task.hpp"
#include "engine/task/Waits.hpp"

namespace puddle {

struct CatalogEntry {
  std::string address;
  std::filesystem::path path;
  std::string kind;  // the suffix, e.g. ".scene.json"
};

class Catalog {
 public:
  // Lists the addresses a file provides (default: one, the file name without its suffix).
  using Indexer = std::function<std::vector<std::string>(const std::filesystem::path&)>;
  // Loads the file of `entry`; returns the assets it yields, each with its address set.
  using Loader = std::function<std::vector<std::unique_ptr<Asset>>(const CatalogEntry& entry, Catalog& catalog)>;
  // Told about every failed operation; may throw an exception of its own, which then replaces the
  // catalog's error.
  using FailureHandler = std::function<void(const std::exception_ptr& error)>;
  // What a preparation made of one file (opaque to the catalog).
  using Prepared = std::shared_ptr<void>;
  // Reads and decodes the file of `entry`; runs on a worker thread, so it must not touch the
  // catalog, the engine or anything shared.
  using Preparer = std::function<Prepared(const CatalogEntry& entry)>;
  // Makes the assets of a prepared file on the main thread.
  using Finisher =
      std::function<std::vector<std::unique_ptr<Asset>>(const CatalogEntry& entry, const Prepared& prepared, Catalog& catalog)>;
  // Makes the assets of a file without preparing it: they prepare themselves when first used, or on
  // a worker when an asynchronous load names them (Asset::PrepareReload).
  using Deferrer = std::function<std::vector<std::unique_ptr<Asset>>(const CatalogEntry& entry)>;
  // Files prepared ahead of their load, kept while this is held.
  struct PreparedFiles {
    std::unordered_map<std::string, Prepared> byPath;
  };

  Catalog();
  ~Catalog();
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  static Catalog& Current();
  static bool HasCurrent();

  void RegisterKind(std::string suffix, Loader loader, Indexer indexer = {});
  void RegisterPreparedKind(std::string suffix, Preparer prepare, Finisher finish, Indexer indexer = {}, Deferrer defer = {});

  // While one is held, files of kinds that can wait (those registered with a Deferrer) are not
  // prepared when loaded. For the data read before the first scene, which names the files of
  // scenes far later (every mini-game's sounds): the first frame need not wait for them.
  class DeferredPreparation {
   public:
    explicit DeferredPreparation(Catalog& catalog) : catalog_(catalog) { ++catalog_.deferring_; }
    ~DeferredPreparation() { --catalog_.deferring_; }
    DeferredPreparation(const DeferredPreparation&) = delete;
    DeferredPreparation& operator=(const DeferredPreparation&) = delete;

   private:
    Catalog& catalog_;
  };
  // Indexes every file below `folder` whose suffix is a registered kind. Later roots win on clashes
  // (with a warning), so a build folder can override sources.
  void AddRoot(const std::filesystem::path& folder);
  // Adds one file by hand (tests).
  void AddFile(const std::filesystem::path& file);

  bool Contains(const std::string& address) const;
  const CatalogEntry* Find(const std::string& address) const;
  std::vector<const CatalogEntry*> Entries() const;
  std::vector<std::string> AddressesOfKind(const std::string& suffix) const;

  // The parsed JSON of a document (scene or layout), cached.
  const Json& DocumentOf(const std::string& address);

  // Loads an asset now (cached). Throws CatalogException for an unknown address or a failed load.
  Object* LoadAssetObject(const std::string& address);
  template <class T>
  T* Load(const std::string& address) {
    Object* o = LoadAssetObject(address);
    T* t = dynamic_cast<T*>(o);
    if (!t) Fail(CatalogException(address, "Asset '" + address + "' is not of the requested type."));
    return t;
  }
  template <class T>
  Ref<T> LoadRef(const std::string& address) {
    return Ref<T>(Load<T>(address));
  }
  // Loads in a later frame (the engine's asynchronous form); ends cancelled when `token` is.
  template <class T>
  Task<Ref<T>> LoadAsync(std::string address, CancellationToken token = {});
  // Prepares on worker threads the files of those `addresses` that are of a prepared kind and not
  // loaded yet; loads of them while the result is held skip the reading and decoding. A file that
  // fails to prepare is simply left out: its load reports the error as it would have anyway.
  Task<std::shared_ptr<PreparedFiles>> PrepareAsync(std::vector<std::string> addresses, CancellationToken token = {});
  // The addresses of prepared kinds a scene or layout document names, through its layouts.
  std::vector<std::string> PreparableAddressesIn(const std::string& documentAddress);
  // Every data asset of a registered class, in address order.
  std::vector<DataAsset*> LoadAllAssetsOfClass(const std::string& className);
  // Every data asset whose registered class is accepted, in address order.
  std::vector<DataAsset*> LoadAllAssetsWhere(const std::function<bool(const TypeInfo&)>& acceptClass);
  // Every data asset whose class is a T or derives from it, in address order (a class is tried
  // once on a fresh instance of it, which is never enabled).
  template <class T>
  std::vector<T*> LoadAllAssetsOf();

  // Loads a scene document: the new scene is active when the task completes. Single mode
  // unloads every other scene (but the surviving one) once the new one is built.
  Task<Ref<Scene>> LoadSceneAsync(std::string address, LoadSceneMode mode, CancellationToken token = {});
  // The same, now (tests and tools).
  Scene& LoadScene(const std::string& address, LoadSceneMode mode);
  Task<void> UnloadSceneAsync(Ref<Scene> scene, CancellationToken token = {});

  // Builds a layout under `parent` (or as a root of the active scene) and wakes it.
  Ref<SceneObject> Instantiate(const std::string& layoutAddress, Ref<SceneObject> parent = {});
  Ref<SceneObject> Instantiate(const std::string& layoutAddress, Ref<SceneObject> parent, Vector3 position);

  // Unloads an asset (data assets are disabled first); later loads read it again.
  void Release(const std::string& address);
  // Gives back the reloadable memory of the assets whose files only gone scenes used (assets used
  // outside any scene are kept); returns the bytes freed. Runs after every scene unload.
  size_t ReleaseUnusedMemory();
  void ReleaseAll();

  FailureHandler SetFailureHandler(FailureHandler handler);
  const FailureHandler& GetFailureHandler() const { return failureHandler_; }

  // Reports a failure through the handler and throws the resulting error.
  [[noreturn]] void Fail(const CatalogException& error);

 private:
  struct Kind {
    std::string suffix;
    Loader loader;
    Indexer indexer;
    Preparer prepare;  // set for prepared kinds (their loader finishes what it prepares)
  };
  void AddKind(Kind kind);
  const Kind* KindOf(const std::filesystem::path& file) const;
  std::vector<std::unique_ptr<Asset>> LoadDataAsset(const CatalogEntry& entry);
  void IndexFile(const std::filesystem::path& file);
  Ref<SceneObject> InstantiateAt(const std::string& layoutAddress, Ref<SceneObject> parent, const Vector3* position);
  const Kind* KindOfEntry(const CatalogEntry& entry) const;
  Prepared TakePrepared(const std::string& path);
  void CollectPreparable(const std::string& documentAddress, std::vector<std::string>& out, std::vector<std::string>& visited);

  std::vector<Kind> kinds_;
  std::map<std::string, CatalogEntry> entries_;
  std::unordered_map<std::string, std::unique_ptr<Asset>> loaded_;
  std::unordered_map<std::string, Json> documents_;
  std::vector<std::string> loading_;  // addresses being loaded now, to catch assets that need themselves
  FailureHandler failureHandler_;
  std::vector<std::weak_ptr<PreparedFiles>> prepared_;

  // Which scenes use the assets of each file (by path); a null id: used outside any scene.
  void NoteUse(const CatalogEntry& entry);
  void NoteUseOf(const std::string& path, ObjectId scene);
  std::unordered_map<std::string, std::vector<ObjectId>> users_;
  // Files whose assets a data asset's file refers to, so that a scene using it uses them too.
  std::unordered_map<std::string, std::vector<std::string>> dependencies_;
  std::vector<ObjectId> building_;  // scenes being built, innermost last
  int deferring_ = 0;               // DeferredPreparation scopes held
};

template <class T>
std::vector<T*> Catalog::LoadAllAssetsOf() {
  std::vector<T*> out;
  for (DataAsset* asset : LoadAllAssetsWhere([](const TypeInfo& type) {
         if (!type.makeAsset) return false;
         std::unique_ptr<DataAsset> probe = type.makeAsset();
         return dynamic_cast<T*>(probe.get()) != nullptr;
       })) {
    out.push_back(dynamic_cast<T*>(asset));
  }
  return out;
}

template <class T>
Task<Ref<T>> Catalog::LoadAsync(std::string address, CancellationToken token) {
  co_await WaitNextFrame(token);
  std::vector<std::string> addresses(1, address);
  auto prepared = co_await PrepareAsync(std::move(addresses), token);
  co_return Ref<T>(Load<T>(address));
}

}  // namespace puddle
