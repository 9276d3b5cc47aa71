#include "engine/content/Catalog.hpp"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/content/Document.hpp"
#include "engine/content/JsonText.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Memory.hpp"
#include "engine/task/Scheduler.hpp"

namespace puddle {
namespace {
Catalog* g_catalog = nullptr;

std::string FileName(const std::filesystem::path& p) { return p.filename().string(); }

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Json ParseJsonFile(const std::filesystem::path& path, const std::string& address) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CatalogException(address, "Cannot read '" + path.string() + "' for address '" + address + "'.");
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    return ParseJsonText(buffer.str());
  } catch (const JsonTextException& e) {
    throw CatalogException(address, "Malformed JSON in '" + path.string() + "': " + e.what());
  }
}
}  // namespace

Catalog::Catalog() {
  if (!g_catalog) g_catalog = this;
  failureHandler_ = [](const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error(std::string("Catalog: ") + e.what());
    }
  };
  RegisterKind(".scene.json", nullptr);
  RegisterKind(".layout.json", nullptr);
  RegisterKind(".asset.json", [this](const CatalogEntry& e, Catalog&) { return LoadDataAsset(e); });
}

Catalog::~Catalog() {
  ReleaseAll();
  if (g_catalog == this) g_catalog = nullptr;
}

Catalog& Catalog::Current() {
  if (!g_catalog) throw InvalidOperationException("No content catalog exists.");
  return *g_catalog;
}

bool Catalog::HasCurrent() { return g_catalog != nullptr; }

void Catalog::RegisterKind(std::string suffix, Loader loader, Indexer indexer) {
  AddKind({std::move(suffix), std::move(loader), std::move(indexer), {}});
}

void Catalog::RegisterPreparedKind(std::string suffix, Preparer prepare, Finisher finish, Indexer indexer, Deferrer defer) {
  // The plain loader prepares in place; asynchronous loads will have prepared the file already.
  Loader loader = [this, prepare, finish, defer](const CatalogEntry& entry, Catalog& catalog) {
    Prepared prepared = TakePrepared(entry.path.string());
    if (!prepared && defer && deferring_ > 0) return defer(entry);
    if (!prepared) prepared = prepare(entry);
    return finish(entry, prepared, catalog);
  };
  AddKind({std::move(suffix), std::move(loader), std::move(indexer), std::move(prepare)});
}

void Catalog::AddKind(Kind kind) {
  // A suffix registered again is replaced whole (a plain loader drops an earlier preparation).
  for (auto& k : kinds_) {
    if (k.suffix == kind.suffix) {
      k = std::move(kind);
      return;
    }
  }
  kinds_.push_back(std::move(kind));
  // Longer suffixes first, so ".atlas.json" wins over ".json".
  std::sort(kinds_.begin(), kinds_.end(), [](const Kind& a, const Kind& b) { return a.suffix.size() > b.suffix.size(); });
}

const Catalog::Kind* Catalog::KindOfEntry(const CatalogEntry& entry) const {
  for (const auto& k : kinds_) {
    if (k.suffix == entry.kind) return &k;
  }
  return nullptr;
}

Catalog::Prepared Catalog::TakePrepared(const std::string& path) {
  std::erase_if(prepared_, [](const std::weak_ptr<PreparedFiles>& w) { return w.expired(); });
  for (const auto& weak : prepared_) {
    if (auto files = weak.lock()) {
      auto it = files->byPath.find(path);
      if (it != files->byPath.end()) {
        Prepared p = std::move(it->second);
        files->byPath.erase(it);
        return p;
      }
    }
  }
  return nullptr;
}

namespace {

// Notes the scene being built for the loads made meanwhile.
class BuildingScene {
 public:
  BuildingScene(std::vector<ObjectId>& stack, ObjectId scene) : stack_(stack) { stack_.push_back(scene); }
  ~BuildingScene() { stack_.pop_back(); }
  BuildingScene(const BuildingScene&) = delete;
  BuildingScene& operator=(const BuildingScene&) = delete;

 private:
  std::vector<ObjectId>& stack_;
};

// One batch of preparations; shared with the worker jobs, so a catalog that goes meanwhile is safe.
struct PrepareBatch {
  std::mutex mutex;
  std::vector<std::pair<std::string, Catalog::Prepared>> results;
  std::vector<Asset::ReloadStep> reloaded;  // run on the main thread once all are done
  std::atomic<int> pending{0};
};
}  // namespace

Task<std::shared_ptr<Catalog::PreparedFiles>> Catalog::PrepareAsync(std::vector<std::string> addresses, CancellationToken token) {
  auto files = std::make_shared<PreparedFiles>();
  if (!FrameScheduler::HasCurrent()) co_return files;
  std::vector<std::pair<CatalogEntry, Preparer>> jobs;
  std::vector<std::string> paths;
  std::vector<Asset::ReloadJob> reloads;  // loaded assets whose memory was released
  for (const auto& address : addresses) {
    const CatalogEntry* entry = Find(address);
    if (!entry) continue;
    if (auto it = loaded_.find(address); it != loaded_.end()) {
      if (Asset::ReloadJob reload = it->second->PrepareReload()) {
        const std::string path = entry->path.string();
        if (std::find(paths.begin(), paths.end(), path) != paths.end()) continue;
        paths.push_back(path);
        reloads.push_back(std::move(reload));
      }
      continue;
    }
    const Kind* kind = KindOfEntry(*entry);
    if (!kind || !kind->prepare) continue;
    const std::string path = entry->path.string();
    if (std::find(paths.begin(), paths.end(), path) != paths.end()) continue;
    paths.push_back(path);
    jobs.emplace_back(*entry, kind->prepare);
  }
  if (jobs.empty() && reloads.empty()) co_return files;
  auto batch = std::make_shared<PrepareBatch>();
  batch->pending = static_cast<int>(jobs.size() + reloads.size());
  for (auto& reload : reloads) {
    FrameScheduler::Current().PostToWorker([batch, reload = std::move(reload)] {
      Asset::ReloadStep step = reload();
      if (step) {
        std::lock_guard lock(batch->mutex);
        batch->reloaded.push_back(std::move(step));
      }
      batch->pending.fetch_sub(1);
    });
  }
  for (auto& [entry, prepare] : jobs) {
    FrameScheduler::Current().PostToWorker([batch, entry = std::move(entry), prepare = std::move(prepare)] {
      Prepared p;
      try {
        p = prepare(entry);
      } catch (...) {
        // Left to the load, which reports it with the catalog's own message and failure handler.
      }
      {
        std::lock_guard lock(batch->mutex);
        batch->results.emplace_back(entry.path.string(), std::move(p));
      }
      batch->pending.fetch_sub(1);
    });
  }
  // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
  std::function<bool()> allDone = [batch] { return batch->pending.load() == 0; };
  co_await WaitUntil(std::move(allDone), token);
  for (auto& [path, p] : batch->results) {
    if (p) files->byPath.emplace(path, std::move(p));
  }
  for (auto& step : batch->reloaded) step();
  prepared_.push_back(files);
  co_return files;
}

void Catalog::CollectPreparable(const std::string& documentAddress, std::vector<std::string>& out,
                                std::vector<std::string>& visited) {
  if (std::find(visited.begin(), visited.end(), documentAddress) != visited.end()) return;
  visited.push_back(documentAddress);
  const Json* root = nullptr;
  try {
    root = &DocumentOf(documentAddress);
  } catch (const CatalogException&) {
    return;  // the build that follows reports it
  }
  std::vector<const Json*> stack{root};
  while (!stack.empty()) {
    const Json* node = stack.back();
    stack.pop_back();
    if (node->is_object()) {
      for (auto it = node->begin(); it != node->end(); ++it) {
        if (it.key() == "layout" && it->is_string()) {
          CollectPreparable(it->get<std::string>(), out, visited);
        } else {
          stack.push_back(&*it);
        }
      }
    } else if (node->is_array()) {
      for (const Json& child : *node) stack.push_back(&child);
    } else if (node->is_string()) {
      const std::string& text = node->get_ref<const std::string&>();
      if (const CatalogEntry* entry = Find(text)) {
        const Kind* kind = KindOfEntry(*entry);
        if (kind && kind->prepare) out.push_back(text);
      }
    }
  }
}

std::vector<std::string> Catalog::PreparableAddressesIn(const std::string& documentAddress) {
  std::vector<std::string> out, visited;
  CollectPreparable(documentAddress, out, visited);
  return out;
}

const Catalog::Kind* Catalog::KindOf(const std::filesystem::path& file) const {
  std::string name = FileName(file);
  for (const auto& k : kinds_) {
    if (EndsWith(name, k.suffix) && name.size() > k.suffix.size()) return &k;
  }
  return nullptr;
}

void Catalog::AddRoot(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    Log::Info("Content folder '" + folder.string() + "' does not exist.");
    return;
  }
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); it != std::filesystem::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());  // the same index on every machine
  for (const auto& f : files) IndexFile(f);
}

void Catalog::AddFile(const std::filesystem::path& file) { IndexFile(file); }

void Catalog::IndexFile(const std::filesystem::path& file) {
  const Kind* kind = KindOf(file);
  if (!kind) return;
  std::vector<std::string> addresses;
  if (kind->indexer) {
    try {
      addresses = kind->indexer(file);
    } catch (const std::exception& e) {
      Log::Error("Cannot index '" + file.string() + "': " + e.what());
      return;
    }
  } else {
    std::string name = FileName(file);
    addresses.push_back(name.substr(0, name.size() - kind->suffix.size()));
  }
  for (auto& address : addresses) {
    auto existing = entries_.find(address);
    if (existing != entries_.end() && existing->second.path != file) {
      Log::Warning("Address '" + address + "' is provided by both '" + existing->second.path.string() + "' and '" +
                   file.string() + "'; the latter is used.");
    }
    entries_[address] = CatalogEntry{address, file, kind->suffix};
  }
}

bool Catalog::Contains(const std::string& address) const { return entries_.count(address) > 0; }

const CatalogEntry* Catalog::Find(const std::string& address) const {
  auto it = entries_.find(address);
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<const CatalogEntry*> Catalog::Entries() const {
  std::vector<const CatalogEntry*> out;
  for (const auto& [_, e] : entries_) out.push_back(&e);
  return out;
}

std::vector<std::string> Catalog::AddressesOfKind(const std::string& suffix) const {
  std::vector<std::string> out;
  for (const auto& [address, e] : entries_) {
    if (e.kind == suffix) out.push_back(address);
  }
  return out;
}

void Catalog::Fail(const CatalogException& error) {
  std::exception_ptr result = std::make_exception_ptr(error);
  if (failureHandler_) {
    try {
      failureHandler_(result);
    } catch (...) {
      result = std::current_exception();  // the handler's own error replaces ours
    }
  }
  std::rethrow_exception(result);
}

Catalog::FailureHandler Catalog::SetFailureHandler(FailureHandler handler) {
  auto previous = std::move(failureHandler_);
  failureHandler_ = std::move(handler);
  return previous;
}

const Json& Catalog::DocumentOf(const std::string& address) {
  if (auto it = documents_.find(address); it != documents_.end()) return it->second;
  const CatalogEntry* entry = Find(address);
  if (!entry) Fail(CatalogException(address, "No content at address '" + address + "'."));
  if (entry->kind != ".scene.json" && entry->kind != ".layout.json") {
    Fail(CatalogException(address, "Address '" + address + "' is not a scene or layout document."));
  }
  try {
    return documents_.emplace(address, ParseJsonFile(entry->path, address)).first->second;
  } catch (const CatalogException& e) {
    Fail(e);
  }
}

void Catalog::NoteUse(const CatalogEntry& entry) {
  ObjectId scene;
  if (!building_.empty()) scene = building_.back();
  else if (Engine::HasCurrent() && Engine::Current().ActiveScene()) scene = Engine::Current().ActiveScene()->Id();
  const std::string path = entry.path.string();
  NoteUseOf(path, scene);
  // Loaded while another asset loads: that one refers to it.
  if (!loading_.empty()) {
    if (const CatalogEntry* parent = Find(loading_.back()); parent && parent->path != entry.path) {
      auto& files = dependencies_[parent->path.string()];
      if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
    }
  }
}

void Catalog::NoteUseOf(const std::string& path, ObjectId scene) {
  auto& scenes = users_[path];
  if (std::find(scenes.begin(), scenes.end(), scene) != scenes.end()) return;
  std::erase_if(scenes, [](ObjectId id) { return !id.IsNull() && Object::Resolve(id) == nullptr; });
  scenes.push_back(scene);
  // Copied: noting a use may add dependencies of its own.
  if (auto it = dependencies_.find(path); it != dependencies_.end())
    for (const std::string& file : std::vector<std::string>(it->second)) NoteUseOf(file, scene);
}

size_t Catalog::ReleaseUnusedMemory() {
  size_t freed = 0;
  for (auto& [address, asset] : loaded_) {
    const CatalogEntry* entry = Find(address);
    if (!entry) continue;
    auto it = users_.find(entry->path.string());
    if (it == users_.end()) continue;  // loaded before anything noted uses: kept
    const bool used = std::any_of(it->second.begin(), it->second.end(),
                                  [](ObjectId id) { return id.IsNull() || Object::Resolve(id) != nullptr; });
    if (!used) freed += asset->ReleaseReloadable();
  }
  if (freed > 0) ReturnFreedMemoryToSystem();
  return freed;
}

Object* Catalog::LoadAssetObject(const std::string& address) {
  const CatalogEntry* entry = Find(address);
  if (auto it = loaded_.find(address); it != loaded_.end()) {
    if (entry) NoteUse(*entry);
    return it->second.get();
  }
  if (!entry) Fail(CatalogException(address, "No asset at address '" + address + "'."));
  NoteUse(*entry);
  const Kind* kind = KindOfEntry(*entry);
  if (!kind || !kind->loader) Fail(CatalogException(address, "Address '" + address + "' is not an asset."));
  // An asset that (through others) refers to itself would otherwise recurse until the stack runs out.
  if (std::find(loading_.begin(), loading_.end(), address) != loading_.end()) {
    std::string chain;
    for (const auto& a : loading_) chain += a + " -> ";
    Fail(CatalogException(address, "Asset '" + address + "' refers to itself: " + chain + address + "."));
  }
  loading_.push_back(address);
  std::vector<std::unique_ptr<Asset>> assets;
  try {
    assets = kind->loader(*entry, *this);
  } catch (const CatalogException& e) {
    loading_.pop_back();
    Fail(e);
  } catch (const std::exception& e) {
    loading_.pop_back();
    Fail(CatalogException(address, "Cannot load '" + address + "' from '" + entry->path.string() + "': " + e.what()));
  }
  loading_.pop_back();
  Object* requested = nullptr;
  for (auto& a : assets) {
    std::string key = a->Address().empty() ? address : a->Address();
    a->SetAddress(key);
    Asset* raw = a.get();
    if (!loaded_.count(key)) loaded_[key] = std::move(a);
    if (key == address) requested = raw;
  }
  if (!requested) Fail(CatalogException(address, "'" + entry->path.string() + "' does not provide '" + address + "'."));
  // Data assets are enabled once they are in the catalog, so that OnEnable can look others up.
  if (auto* data = dynamic_cast<DataAsset*>(requested)) {
    Engine::SafeCall(("OnEnable of asset " + address).c_str(), [data] { data->OnEnable(); });
  }
  return requested;
}

std::vector<std::unique_ptr<Asset>> Catalog::LoadDataAsset(const CatalogEntry& entry) {
  Json doc = ParseJsonFile(entry.path, entry.address);
  ReadContext ctx;
  ctx.document = FileName(entry.path);
  ctx.loadAsset = [this](const std::string& a) { return LoadAssetObject(a); };
  if (!doc.is_object() || !doc.contains("class") || !doc["class"].is_string()) {
    throw CatalogException(entry.address, ctx.document + ": a data asset needs a \"class\" name.");
  }
  std::string className = doc["class"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Instance().Find(className);
  if (!type || type->kind != TypeInfo::Kind::Asset || !type->makeAsset) {
    throw CatalogException(entry.address, ctx.document + ": unknown data asset class '" + className + "'.");
  }
  std::unique_ptr<DataAsset> asset = type->makeAsset();
  asset->SetAddress(entry.address);
  if (doc.contains("fields")) {
    ctx.component = className;
    ReadFields(*type, type->erase(asset.get()), doc["fields"], ctx);
  }
  try {
    ctx.ThrowIfErrors();
  } catch (const ContentException& e) {
    throw CatalogException(entry.address, e.what());
  }
  asset->OnAfterDeserialize();
  std::vector<std::unique_ptr<Asset>> out;
  out.push_back(std::move(asset));
  return out;
}

std::vector<DataAsset*> Catalog::LoadAllAssetsOfClass(const std::string& className) {
  return LoadAllAssetsWhere([&className](const TypeInfo& type) { return type.name == className; });
}

std::vector<DataAsset*> Catalog::LoadAllAssetsWhere(const std::function<bool(const TypeInfo&)>& acceptClass) {
  std::vector<DataAsset*> out;
  std::unordered_map<std::string, bool> accepted;  // by class name, each class asked once
  for (const auto& address : AddressesOfKind(".asset.json")) {
    const CatalogEntry* entry = Find(address);
    Json doc = ParseJsonFile(entry->path, address);
    if (!doc.is_object() || !doc.contains("class") || !doc["class"].is_string()) continue;
    std::string className = doc["class"].get<std::string>();
    auto known = accepted.find(className);
    if (known == accepted.end()) {
      const TypeInfo* type = TypeRegistry::Instance().Find(className);
      known = accepted.emplace(className, type && type->kind == TypeInfo::Kind::Asset && acceptClass(*type)).first;
    }
    if (known->second) out.push_back(Load<DataAsset>(address));
  }
  return out;
}

Scene& Catalog::LoadScene(const std::string& address, LoadSceneMode mode) {
  const Json& doc = DocumentOf(address);
  const CatalogEntry* entry = Find(address);
  if (entry->kind != ".scene.json") Fail(CatalogException(address, "Address '" + address + "' is not a scene."));
  Engine& engine = Engine::Current();
  std::string name = doc.value("name", address);
  Scene& scene = engine.CreateScene(name);
  scene.SetAddress(address);
  DocumentBuilder builder(FileName(entry->path), this, address);
  BuildingScene building(building_, scene.Id());
  try {
    builder.Build(doc, &scene, nullptr);
  } catch (const std::exception& e) {
    engine.UnloadScene(&scene);
    Fail(CatalogException(address, e.what()));
  }
  // The old scenes go only once the new one is known to be whole.
  bool unloaded = false;
  if (mode == LoadSceneMode::Single) {
    for (Scene* s : engine.Scenes()) {
      if (s != &scene) engine.UnloadScene(s), unloaded = true;
    }
  }
  engine.SetActiveScene(&scene);
  builder.Activate();
  // After the new scene woke, so that what it asked for on waking counts as used.
  if (unloaded) ReleaseUnusedMemory();
  return scene;
}

Task<Ref<Scene>> Catalog::LoadSceneAsync(std::string address, LoadSceneMode mode, CancellationToken token) {
  co_await WaitNextFrame(token);
  auto prepared = co_await PrepareAsync(PreparableAddressesIn(address), token);
  Scene& scene = LoadScene(address, mode);
  co_return Ref<Scene>(&scene);
}

Task<void> Catalog::UnloadSceneAsync(Ref<Scene> scene, CancellationToken token) {
  co_await WaitNextFrame(token);
  if (Scene* s = scene.Get()) {
    Engine::Current().UnloadScene(s);
    ReleaseUnusedMemory();
  }
}

Ref<SceneObject> Catalog::Instantiate(const std::string& layoutAddress, Ref<SceneObject> parent) {
  return InstantiateAt(layoutAddress, parent, nullptr);
}

Ref<SceneObject> Catalog::Instantiate(const std::string& layoutAddress, Ref<SceneObject> parent, Vector3 position) {
  return InstantiateAt(layoutAddress, parent, &position);
}

Ref<SceneObject> Catalog::InstantiateAt(const std::string& layoutAddress, Ref<SceneObject> parent, const Vector3* position) {
  const Json& doc = DocumentOf(layoutAddress);
  const CatalogEntry* entry = Find(layoutAddress);
  if (entry->kind != ".layout.json") Fail(CatalogException(layoutAddress, "Address '" + layoutAddress + "' is not a layout."));
  Engine& engine = Engine::Current();
  SceneObject* p = parent.Get();
  Scene* scene = p ? p->GetScene() : engine.ActiveScene();
  if (!scene) scene = &engine.CreateScene("Untitled");
  DocumentBuilder builder(FileName(entry->path), this, layoutAddress);
  BuildingScene building(building_, scene->Id());
  try {
    builder.Build(doc, scene, p);
  } catch (const std::exception& e) {
    Fail(CatalogException(layoutAddress, e.what()));
  }
  if (builder.Roots().size() != 1) {
    builder.Abort();
    Fail(CatalogException(layoutAddress, "Layout '" + layoutAddress + "' must have exactly one root object."));
  }
  // Placed before it wakes, so Awake already sees where it stands.
  if (position) builder.Roots().front()->SetPosition(*position);
  builder.Activate();
  return builder.Roots().front();
}

void Catalog::Release(const std::string& address) {
  auto it = loaded_.find(address);
  if (it == loaded_.end()) return;
  std::unique_ptr<Asset> asset = std::move(it->second);
  loaded_.erase(it);
  if (auto* data = dynamic_cast<DataAsset*>(asset.get())) {
    Engine::SafeCall(("OnDisable of asset " + address).c_str(), [data] { data->OnDisable(); });
  }
}

void Catalog::ReleaseAll() {
  // Data assets first (disabling may look at other assets), in reverse address order.
  std::vector<std::string> addresses;
  for (const auto& [a, _] : loaded_) addresses.push_back(a);
  std::sort(addresses.rbegin(), addresses.rend());
  for (const auto& a : addresses) {
    if (loaded_.count(a) && dynamic_cast<DataAsset*>(loaded_[a].get())) Release(a);
  }
  loaded_.clear();
  documents_.clear();
}

}  // namespace puddle
