/*
 * Turns the Escape key into a press of the button on the same object. Start does the watching, and
 * each variant's ConditionHolds decides whether its button may respond, so that one key press
 * suits what is on screen.
 */
#include "games/top/settings/BackKeyHandler.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/rx/FrameStreams.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/ShellFramework.hpp"
#include "trellin/UI/ParentalGatePanel.hpp"

namespace Quibblo::Top {

void BackKeyHandler::Start() {
  puddle::Ref<BackKeyHandler> self(this);
  // The throttle comes before the curtain and condition checks, so a press they reject still
  // starts the interval.
  puddle::UpdateAsObservable(self)
      .Where([](const puddle::Unit&) { return puddle::Input::GetKeyDown(puddle::Key::Escape); })
      .ThrottleFirst(IntervalSeconds())
      .Subscribe([self](const puddle::Unit&) {
        BackKeyHandler* handler = self.Get();
        // Under the time-up curtain only the curtain's own keys act.
        if (handler && !SceneManager::IsUnderCurtain(handler->Owner()) && handler->ConditionHolds()) handler->OnPressButton();
      })
      .AddTo(*this);
}

void BackKeyHandler::OnPressButton() {
  if (auto* button = Owner().GetComponent<Quibblo::Trellin::UI::BasicButton>()) button->ForceFire();
}

bool CustomHeaderBackKey::ConditionHolds() const {
  auto manager = SceneManager::Instance();
  // A missing scene manager counts as a closed menu, so the header's key works without one.
  const bool menuClosed = !manager || manager->menuStatus == SceneManager::MenuStatus::Close;
  return menuClosed && !ShellFramework::IsParentalGateVisible();
}

bool CustomKeyEventHandler::ConditionHolds() const { return !ShellFramework::IsParentalGateVisible(); }

bool CustomParentalGateBackKey::ConditionHolds() const {
  if (!ShellFramework::IsParentalGateVisible()) return false;
  auto* gate = Owner().GetComponentInParent<Quibblo::Trellin::UI::ParentalGatePanel>(true);
  // Some gate being visible is not enough: the gate above this object must itself be showing, so a
  // hidden gate's button stays quiet while another gate is open.
  return gate && gate->OnVisibleSelf();
}

}  // namespace Quibblo::Top
