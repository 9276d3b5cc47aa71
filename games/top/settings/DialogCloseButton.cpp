/*
 * A tap runs a coroutine that plays the outer dismiss states, waits, then plays the dialog's own
 * and deactivates it. Each reference may be unset, and its step is then skipped.
 */
#include "games/top/settings/DialogCloseButton.hpp"

#include "engine/task/Waits.hpp"

namespace Quibblo::Top {

void DialogCloseButton::Start() {
  if (!CloseButton) return;
  puddle::Ref<DialogCloseButton> self(this);
  CloseButton->OnTapAsObservable()
      .ThrottleFirst(2.0)
      .Subscribe([self](const puddle::Unit&) {
        if (auto* d = self.Get()) d->OnClickCloseButton().Forget();
      })
      .AddTo(*this);
}

puddle::Task<void> DialogCloseButton::OnClickCloseButton() {
  puddle::Ref<DialogCloseButton> self(this);
  if (CanvasAnimator) CanvasAnimator->Play("DismissNormal");
  if (ContainerAnimator) ContainerAnimator->Play("Dismiss");
  co_await puddle::WaitSeconds(0.8, DestroyCancellationToken());
  // The component may be gone after the wait, so from here members are reached through self.
  if (!self) co_return;
  if (self->DialogAnimator) self->DialogAnimator->Play("Dismiss");
  if (self->Dialog) self->Dialog->SetActive(false);
}

}  // namespace Quibblo::Top
