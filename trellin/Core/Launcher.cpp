#include "trellin/Core/Launcher.hpp"

#include "trellin/Core/SceneLoader.hpp"

namespace Quibblo::Trellin {

void Launcher::Bind(puddle::Binder<Launcher>& b) { b.Field("initialSceneName", &Launcher::initialSceneName); }

void Launcher::Awake() {
  SceneLoader::LoadWithoutThickCurtainAsync(initialSceneName, puddle::LoadSceneMode::Single, {}).Forget();
}

}  // namespace Quibblo::Trellin
