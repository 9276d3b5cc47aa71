/*
 * Two subscriptions form a chain: the tap presents the gate, and the gate's pass event calls
 * LoadScene. Without a gate a tap does nothing.
 */
#include "games/top/timer/LockButton.hpp"

#include "games/top/SceneManager.hpp"

namespace Quibblo::Top {

void LockButton::Start() {
  puddle::Ref<LockButton> self(this);
  if (LockBtn) {
    LockBtn->OnTapAsObservable()
        .ThrottleFirst(1.0)
        .Subscribe([self](const puddle::Unit&) {
          if (auto* b = self.Get()) b->OnClickLockButton();
        })
        .AddTo(*this);
  }
  if (parentalGatePanel) {
    parentalGatePanel->OnPassThroughAsObservable()
        .Subscribe([self](const auto&) {
          if (auto* b = self.Get()) b->LoadScene();
        })
        .AddTo(*this);
  }
}

void LockButton::OnClickLockButton() {
  if (parentalGatePanel) parentalGatePanel->Present();
}

void LockButton::LoadScene() {
  auto manager = SceneManager::Instance();
  if (!manager) return;
  // The curtain status is set before the load is requested, so the title is not requested with the
  // status still open.
  manager->SetCurtainStatus(SceneManager::CurtainStatus::Close);
  manager->LoadScene("Top");
}

}  // namespace Quibblo::Top
