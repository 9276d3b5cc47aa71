/*
 * Connects the header menu's buttons to their effects through tap streams, with each subscription
 * tied to the component that made it. The menu and game-change buttons pass taps on through
 * subjects, so other code can react without knowing the button. The open and close buttons instead
 * switch raycasts on the panel's canvas group.
 */
#include "games/top/menu/MenuParts.hpp"

#include "engine/core/SceneObject.hpp"

namespace Quibblo::Top {

using Quibblo::Trellin::UI::BasicButton;

void PlayMenuAnimation::Start() {
  menuButton_ = Owner().GetComponent<BasicButton>();
  // The button must sit on the same object as this component; without one, no tap is observed.
  if (!menuButton_) return;
  puddle::Ref<PlayMenuAnimation> self(this);
  menuButton_->OnTapAsObservable()
      .ThrottleFirst(1.0)
      .Subscribe([self](const puddle::Unit&) {
        if (auto* p = self.Get()) p->OnClickMenuButton();
      })
      .AddTo(*this);
}

void PlayMenuAnimation::OnClickMenuButton() {
  if (MenuAnimation && !AnimationName.empty()) MenuAnimation->Play(AnimationName, 0, 0);
  if (BlockingMask) BlockingMask->SetActive(OnBlockingMask);
  // Observers are told last, after the animation and mask calls, and even when no animation is
  // set.
  menuButtonSubject_.OnNext(puddle::Unit{});
}

void GameChangeButton::Start() {
  if (!ChangeButton) return;
  puddle::Ref<GameChangeButton> self(this);
  ChangeButton->OnTapAsObservable()
      .ThrottleFirst(1.0)
      .Subscribe([self](const puddle::Unit&) {
        if (auto* g = self.Get()) g->OnClickChangeButton();
      })
      .AddTo(*this);
}

// The two switches are opposites: a tappable entry takes raycasts and has its mask hidden.
void MenuButton::SetTapEnabled(bool value) {
  if (canvasGroup) canvasGroup->blocksRaycasts = value;
  if (blockingMask) blockingMask->SetActive(!value);
}

void CloseButton::Awake() {
  if (!button) return;
  // The lambda captures the group itself, so it needs no access to the component.
  auto group = menuGroup;
  button->WillTapAsObservable()
      .Subscribe([group](const puddle::Unit&) {
        if (group) group->blocksRaycasts = false;
      })
      .AddTo(*this);
}

void ShowMenuButton::Awake() {
  if (!button) return;
  auto group = menuGroup;
  button->WillTapAsObservable()
      .Subscribe([group](const puddle::Unit&) {
        if (group) group->blocksRaycasts = true;
      })
      .AddTo(*this);
}

void ArrowButton::OnEnable() {
  if (canvasGroup) canvasGroup->interactable = true;
}

}  // namespace Quibblo::Top
