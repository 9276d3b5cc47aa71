/*
 * Runs scene loads and unloads as coroutines around one shared map of loaded scenes. A load sets
 * up the store, then the registry, asks the catalog for the scene while failures are being
 * translated, and records the result under its name. An unload starts from that record, so a name
 * that is not in the map is refused.
 */
#include "trellin/Core/SceneLoader.hpp"

#include "engine/content/Catalog.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Core/PersistentData.hpp"
#include "trellin/Core/ServiceContainer.hpp"
#include "trellin/Core/TrellinException.hpp"

namespace Quibblo::Trellin {

using puddle::Ref;
using puddle::Scene;

std::map<std::string, Ref<Scene>>& SceneLoader::LoadedSceneInstances() {
  static std::map<std::string, Ref<Scene>> instances;
  return instances;
}

std::string SceneLoader::NotFoundMessage(const std::string& sceneName) {
  return "Scene '" + sceneName + "' がコンテンツカタログのグループ内に見つかりませんでした。\n" +
         "名前の打ち間違いでなければ、このシーンをコンテンツカタログのいずれかのグループに追加し、アドレスを '" + sceneName +
         "' に設定してください。";
}

std::string SceneLoader::InvalidSceneMessage(const std::string& sceneName) {
  return "Scene '" + sceneName + "' をコンテンツカタログから読み込めませんでした。";
}

std::string SceneLoader::NotLoadedMessage(const std::string& sceneName) {
  return "Scene '" + sceneName + "' は SceneLoader 経由で Load されていません。\nawait SceneLoad.LoadAsync(\"" + sceneName +
         "\") を用いて Load してください。";
}

puddle::Task<Ref<Scene>> SceneLoader::LoadWithoutThickCurtainAsync(std::string sceneName, puddle::LoadSceneMode mode,
                                                                   puddle::CancellationToken token) {
  Ref<Scene> scene = co_await LoadInternalAsync(sceneName, mode, token);
  // Reached only after a successful load; an exception from LoadInternalAsync skips it.
  EventPreventer::ResetPrevention();
  co_return scene;
}

void SceneLoader::Unload(std::string sceneName) { UnloadAsync(std::move(sceneName), {}).Forget(); }

puddle::Task<void> SceneLoader::UnloadAsync(std::string sceneName, puddle::CancellationToken token) {
  if (auto store = PersistentData::Current()) co_await store->SaveAsync();
  co_await UnloadInternalAsync(sceneName, token);
}

puddle::Task<Ref<Scene>> SceneLoader::LoadInternalAsync(std::string sceneName, puddle::LoadSceneMode mode,
                                                        puddle::CancellationToken token) {
  // Composition step: the store and the registry exist before any scene code runs.
  co_await PersistentData::InitializeInstanceAsync();
  // Must follow the store's setup, because a new registry keeps the store it is handed here.
  ServiceContainer::InitializeInstance(PersistentData::Current());

  puddle::Disposable scope = TrellinException::CreateResourceManagerExceptionHandlerScope(NotFoundMessage(sceneName));
  Ref<Scene> scene;
  try {
    scene = co_await puddle::Catalog::Current().LoadSceneAsync(sceneName, mode, token);
  } catch (...) {
    // The handler belongs to the shared catalog, so it has to be put back on the failing path as
    // well.
    scope.Dispose();
    throw;
  }
  scope.Dispose();

  Scene* loaded = scene.Get();
  // The translating handler is already gone here, so this failure surfaces as
  // InvalidOperationException, not TrellinException.
  if (!loaded || !loaded->IsLoaded()) throw puddle::InvalidOperationException(InvalidSceneMessage(sceneName));
  LoadedSceneInstances()[sceneName] = scene;
  co_return scene;
}

puddle::Task<void> SceneLoader::UnloadInternalAsync(std::string sceneName, puddle::CancellationToken token) {
  auto& instances = LoadedSceneInstances();
  auto it = instances.find(sceneName);
  if (it == instances.end()) throw TrellinException(NotLoadedMessage(sceneName));
  // Copied out before the await: the map may change during the save, which could leave the
  // iterator dangling. For the same reason the entry is erased by name.
  Ref<Scene> scene = it->second;
  if (auto store = PersistentData::Current()) co_await store->SaveAsync();
  instances.erase(sceneName);
  co_await puddle::Catalog::Current().UnloadSceneAsync(scene, token);
}

}  // namespace Quibblo::Trellin
