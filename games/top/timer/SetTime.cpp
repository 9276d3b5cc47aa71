/*
 * A tap leads to Choose, which resets the indicators, sets the scene manager's timer, marks the
 * chosen button and starts a confirmation. The chosen time lives in the scene manager, so Start
 * restores the mark from its SetMinutes. FirstPlayTimeline selects between two confirmations, and
 * the first one turns it on when it finishes.
 */
#include "games/top/timer/SetTime.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/task/Waits.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/ShellFramework.hpp"

namespace Quibblo::Top {

using Quibblo::Trellin::UI::BasicButton;

void SetTime::Start() {
  puddle::Ref<SetTime> self(this);
  // Pairs each button with its minutes; ButtonFor holds the reverse mapping, so a new choice has
  // to be added to both.
  const std::pair<puddle::Ref<BasicButton>*, int> choices[] = {{&OffBtn, 0},        {&TenMinBtn, 10},    {&TwentyMinBtn, 20},
                                                               {&ThirtyMinBtn, 30}, {&FortyFiveBtn, 45}, {&SixtyBtn, 60}};
  for (const auto& [button, minutes] : choices) {
    if (!*button) continue;
    const int m = minutes;
    (*button)
        ->OnTapAsObservable()
        .ThrottleFirst(1.0)
        .Subscribe([self, m](const puddle::Unit&) {
          if (SetTime* page = self.Get()) page->Choose(m);
        })
        .AddTo(*this);
  }
  SetEnableButton();
}

const puddle::Ref<BasicButton>& SetTime::ButtonFor(int minutes) const {
  switch (minutes) {
    case 10: return TenMinBtn;
    case 20: return TwentyMinBtn;
    case 30: return ThirtyMinBtn;
    case 45: return FortyFiveBtn;
    case 60: return SixtyBtn;
    // Zero and any value without a button of its own fall to the off button.
    default: return OffBtn;
  }
}

puddle::Animator* SetTime::IndicatorOf(const puddle::Ref<BasicButton>& button) {
  BasicButton* b = button.Get();
  if (!b) return nullptr;
  puddle::SceneObject* parent = b->Owner().Parent();
  // The indicator is the child at index 1, so two children are needed. A null result makes
  // PlayIndicator do nothing.
  if (!parent || parent->ChildCount() < 2) return nullptr;
  return parent->GetChild(1)->GetComponent<puddle::Animator>();
}

void SetTime::PlayIndicator(const puddle::Ref<BasicButton>& button, DisableButton state) {
  // The enumerator's name is the name of the animation state, so renaming one means renaming the
  // state too.
  if (puddle::Animator* indicator = IndicatorOf(button)) indicator->Play(puddle::EnumName(state));
}

void SetTime::SetEnableButton() {
  auto manager = SceneManager::Instance();
  const float minutes = manager ? manager->SetMinutes : 0;
  const int whole = static_cast<int>(minutes);
  // Only whole minutes can match a button: 45.0 marks the 45 button, while 45.5 is cut to 45,
  // differs, and marks the off button.
  PlayIndicator(ButtonFor(static_cast<float>(whole) == minutes ? whole : 0), DisableButton::Disable);
}

void SetTime::ResetAllDisableButton() {
  for (const auto* button : {&OffBtn, &TenMinBtn, &TwentyMinBtn, &ThirtyMinBtn, &FortyFiveBtn, &SixtyBtn}) {
    PlayIndicator(*button, DisableButton::Enable);
  }
}

void SetTime::Choose(int minutes) {
  // The page does not remember which button was marked, so all six are reset before the new one is
  // marked.
  ResetAllDisableButton();
  if (auto manager = SceneManager::Instance()) manager->SetTimer(static_cast<float>(minutes));
  PlayIndicator(ButtonFor(minutes), DisableButton::Disable);
  if (FirstPlayTimeline) PlayCompleteDialogAnimation().Forget();
  else FirstPlayCompleteDialogAnimation().Forget();
}

void SetTime::ShowDialog(bool shown) {
  if (CompleteDialog) CompleteDialog->SetActive(shown);
  if (BlockingPanel) BlockingPanel->SetActive(shown);
}

puddle::Task<void> SetTime::FirstPlayCompleteDialogAnimation() {
  puddle::Ref<SetTime> self(this);
  auto token = DestroyCancellationToken();
  ShowDialog(true);
  // The first confirmation holds the dialog for 90 frames where the later ones play
  // PresenceLoading.
  co_await puddle::WaitFrames(90, token);
  co_await ShellFramework::PlayTimelineAsync(self->DismissLoading, token);
  self->ShowDialog(false);
  // Set after the dialog is hidden, so choices from then on use the other confirmation.
  self->FirstPlayTimeline = true;
}

puddle::Task<void> SetTime::PlayCompleteDialogAnimation() {
  puddle::Ref<SetTime> self(this);
  auto token = DestroyCancellationToken();
  ShowDialog(true);
  co_await ShellFramework::PlayTimelineAsync(self->PresenceLoading, token);
  co_await ShellFramework::PlayTimelineAsync(self->DismissLoading, token);
  self->ShowDialog(false);
}

}  // namespace Quibblo::Top
