#include "games/top/TopTypes.hpp"

#include "engine/content/Binding.hpp"
#include "games/top/SceneManager.hpp"

namespace Quibblo::Top {

void RegisterTopTypes() {
  auto& registry = puddle::TypeRegistry::Instance();
  registry.RegisterComponent<SceneManager>("Quibblo.Top.SceneManager");
}

}  // namespace Quibblo::Top
