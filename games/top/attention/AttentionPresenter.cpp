#include "games/top/attention/AttentionPresenter.hpp"

#include "engine/content/Catalog.hpp"
#include "engine/core/Log.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/model/ParentSettingsService.hpp"
#include "games/top/model/TutorialService.hpp"
#include "trellin/Core/ServiceContainer.hpp"

namespace Quibblo::Top {

void AttentionPresenter::Start() {
  // The first scene after the store is loaded: the grown-ups' sound and kiosk settings take effect.
  GetServiceContainer().Resolve<Model::ParentSettingsService>().Apply();
  auto& tutorial = GetServiceContainer().Resolve<Model::TutorialService>();
  const bool confirmed = tutorial.GetIsTutorial();
  puddle::Debug::Log("Is Tutorial?");
  puddle::Debug::Log(confirmed ? "True" : "False");
  if (confirmed) {
    // The platform's plain load, not a shell scene change: the black cover stays until the scene goes.
    puddle::Catalog::Current().LoadSceneAsync("Top", puddle::LoadSceneMode::Single).Forget();
    return;
  }
  if (Black) Black->SetActive(false);
  if (!LoadButton) {
    puddle::Log::Error("AttentionPresenter on '" + Owner().Path() + "' has no LoadButton set.");
    return;
  }
  puddle::Ref<AttentionPresenter> self(this);
  LoadButton->OnClickAsObservable()
      .ThrottleFirst(1.0)
      .Subscribe([self](const puddle::Unit&) {
        if (auto* p = self.Get()) p->OnClickLoadButton();
      })
      .AddTo(*this);
}

void AttentionPresenter::OnClickLoadButton() {
  GetServiceContainer().Resolve<Model::TutorialService>().SaveTutorial();
  if (auto manager = SceneManager::Instance()) manager->LoadScene("Top");
}

}  // namespace Quibblo::Top
