#include "games/top/TopTypes.hpp"

#include "engine/content/Binding.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/settings/FAQWebView.hpp"
#include "games/top/settings/TreatSafeAreaUpper.hpp"

namespace Quibblo::Top {

void RegisterTopTypes() {
  auto& registry = puddle::TypeRegistry::Instance();
  registry.RegisterComponent<SceneManager>("Quibblo.Top.SceneManager");
  registry.RegisterComponent<FAQWebView>("Quibblo.Top.FAQWebView");
  registry.RegisterComponent<TreatSafeAreaUpper>("Quibblo.Top.TreatSafeAreaUpper");
}

}  // namespace Quibblo::Top
