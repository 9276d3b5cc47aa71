/*
 * Both buttons share the tap wiring and the delayed load, and differ in the names they hand to
 * LoadScene. The way in passes the active scene as the previous one, and the way back loads the
 * name that GetPrevSceneName returns, passing an empty previous name.
 */
#include "games/top/settings/TokushohouButtons.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/task/Waits.hpp"
#include "games/top/SceneManager.hpp"

namespace Quibblo::Top {
namespace {

constexpr double kDelaySeconds = 0.8;

// The address is preferred, and the name serves only when the address is empty. Without an active
// scene the result is empty.
std::string ActiveSceneName() {
  puddle::Scene* scene = puddle::Engine::Current().ActiveScene();
  if (!scene) return {};
  return scene->Address().empty() ? scene->Name() : scene->Address();
}

// The strings are taken by value because the coroutine goes on after the caller has returned. The
// token ties the wait to the button's component.
puddle::Task<void> LoadAfterDelay(std::string sceneName, std::string prevSceneName, puddle::CancellationToken token) {
  co_await puddle::WaitSeconds(kDelaySeconds, token);
  if (auto manager = SceneManager::Instance()) manager->LoadScene(sceneName, prevSceneName);
}

// C must offer a public OnClickButton, since this free function calls it.
template <class C>
void SubscribeTaps(C& component, const puddle::Ref<Quibblo::Trellin::UI::BasicButton>& button) {
  if (!button) {
    puddle::Log::Error("'" + component.Owner().Path() + "' has no Btn set.");
    return;
  }
  puddle::Ref<C> self(&component);
  button->OnTapAsObservable()
      .ThrottleFirst(1.0)
      .Subscribe([self](const puddle::Unit&) {
        if (C* c = self.Get()) c->OnClickButton();
      })
      .AddTo(component);
}

}  // namespace

void TokushohouCustomLoadSceneButton::Start() { SubscribeTaps(*this, Btn); }

void TokushohouCustomLoadSceneButton::OnClickButton() {
  // The active scene is read at the tap, before the delay begins.
  LoadAfterDelay(SceneName, ActiveSceneName(), DestroyCancellationToken()).Forget();
}

void TokushohouBackButtonController::Start() { SubscribeTaps(*this, Btn); }

void TokushohouBackButtonController::OnClickButton() {
  auto manager = SceneManager::Instance();
  std::string back = manager ? manager->GetPrevSceneName() : std::string();
  // Opened without a record (for example straight from the command line): the settings top page.
  if (back.empty()) back = "TopSettings";
  LoadAfterDelay(back, {}, DestroyCancellationToken()).Forget();
}

}  // namespace Quibblo::Top
