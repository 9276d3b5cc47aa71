#include "trellin/Core/Launcher.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Log.hpp"
#include "trellin/Core/SceneLoader.hpp"

namespace Quibblo::Trellin {

namespace {

// Nothing but the black boot scene is on screen until this load ends, so its failure is told in
// words of its own rather than as an unobserved task error.
puddle::Task<void> OpenInitialSceneAsync(std::string sceneName) {
  try {
    puddle::Task<puddle::Ref<puddle::Scene>> load =
        SceneLoader::LoadWithoutThickCurtainAsync(sceneName, puddle::LoadSceneMode::Single, {});
    co_await load;
  } catch (const std::exception& e) {
    puddle::Log::Error("The first scene '" + sceneName + "' could not be opened: " + e.what());
  }
}

}  // namespace

void Launcher::Bind(puddle::Binder<Launcher>& b) { b.Field("initialSceneName", &Launcher::initialSceneName); }

void Launcher::Awake() { OpenInitialSceneAsync(initialSceneName).Forget(); }

}  // namespace Quibblo::Trellin
