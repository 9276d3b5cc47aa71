#pragma once
// Opens and closes the game's scenes by their catalog address (the scene's name). Every load first
// makes sure the persistent store and the service registry exist, turns an unknown address into a
// TrellinException that tells the author what to fix, and ends with input prevention reset to 0.
#include <map>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"

namespace Quibblo::Trellin {

class SceneLoader {
 public:
  // Every scene loaded through the loader, by name (a later load of the same name replaces it).
  static std::map<std::string, puddle::Ref<puddle::Scene>>& LoadedSceneInstances();

  // Loads without the curtain: the caller handles the transition. Does not save the store.
  static puddle::Task<puddle::Ref<puddle::Scene>> LoadWithoutThickCurtainAsync(std::string sceneName, puddle::LoadSceneMode mode,
                                                                               puddle::CancellationToken token = {});
  // Loads behind the transition curtain in single mode: closes the curtain, saves the store, loads,
  // opens the curtain and resets input prevention (defined with the curtain, in trellin/UI).
  static puddle::Task<puddle::Ref<puddle::Scene>> LoadAsync(std::string sceneName, puddle::CancellationToken token = {});
  // Starts LoadAsync and does not wait (failures go to the log).
  static void Load(std::string sceneName);
  // Starts UnloadAsync and does not wait (failures go to the log).
  static void Unload(std::string sceneName);
  // Saves the store, then unloads a scene that this loader loaded.
  static puddle::Task<void> UnloadAsync(std::string sceneName, puddle::CancellationToken token = {});

  // The steps shared with the curtain loads: composition step, catalog load, bookkeeping.
  static puddle::Task<puddle::Ref<puddle::Scene>> LoadInternalAsync(std::string sceneName, puddle::LoadSceneMode mode,
                                                                    puddle::CancellationToken token);
  static puddle::Task<void> UnloadInternalAsync(std::string sceneName, puddle::CancellationToken token);

  // The messages of the loader's failures.
  static std::string NotFoundMessage(const std::string& sceneName);
  static std::string InvalidSceneMessage(const std::string& sceneName);
  static std::string NotLoadedMessage(const std::string& sceneName);
};

}  // namespace Quibblo::Trellin
