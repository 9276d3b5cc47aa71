#include "games/top/TopTypes.hpp"

#include "engine/content/Binding.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/attention/AttentionPresenter.hpp"
#include "games/top/model/Tutorial.hpp"
#include "games/top/settings/FAQWebView.hpp"
#include "games/top/settings/TreatSafeAreaUpper.hpp"

namespace Quibblo::Top {

void RegisterTopTypes() {
  auto& registry = puddle::TypeRegistry::Instance();
  registry.RegisterComponent<SceneManager>("Quibblo.Top.SceneManager");
  registry.RegisterComponent<AttentionPresenter>("Quibblo.Top.AttentionPresenter");
  registry.RegisterComponent<FAQWebView>("Quibblo.Top.FAQWebView");
  registry.RegisterComponent<TreatSafeAreaUpper>("Quibblo.Top.TreatSafeAreaUpper");
  Model::RegisterTutorialRecord();
}

}  // namespace Quibblo::Top
