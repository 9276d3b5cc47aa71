/*
 * Plays a panel's whole appearance as one sequence: present, run the timeline, dismiss, then
 * signal completion. Awake subscribes to that signal and, if so configured, destroys the panel's
 * object.
 */
#include "trellin/UI/SignalBeltPanel.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/SceneObject.hpp"

namespace Quibblo::Trellin::UI {

void SignalBeltPanel::Bind(puddle::Binder<SignalBeltPanel>& b) {
  b.Field("fullScreenPanel", &SignalBeltPanel::fullScreenPanel);
  b.Field("timelinePlayer", &SignalBeltPanel::timelinePlayer);
  b.Field("destroyOnComplete", &SignalBeltPanel::destroyOnComplete);
}

void SignalBeltPanel::Awake() {
  if (auto* player = timelinePlayer.Get()) player->RebuildGraph();
  complete_.AsObservable()
      .Subscribe([this](const puddle::Unit&) {
        // Read when the sequence ends, so the setting can still be changed while it runs.
        if (!destroyOnComplete) return;
        if (auto* panel = fullScreenPanel.Get()) puddle::Destroy(panel->OwnerRef());
      })
      .AddTo(*this);
}

puddle::Task<void> SignalBeltPanel::RunSequenceAsync(puddle::CancellationToken token) {
  puddle::Ref<SignalBeltPanel> self(this);
  // The references are copied up front because this component may be destroyed during a wait, and
  // its members could not be read then.
  puddle::Ref<FullScreenPanel> panel = fullScreenPanel;
  puddle::Ref<puddle::PlayableDirector> player = timelinePlayer;
  if (!panel) throw puddle::InvalidOperationException("SignalBeltPanel needs its fullScreenPanel.");
  puddle::Task<void> presented = panel->PresentAsync(token);
  co_await presented;
  puddle::Task<void> played = PlayTimelineIfAny(player, token);
  co_await played;
  // A panel lost while the timeline played ends the run as a cancellation, with no completion
  // signal.
  if (!panel) throw puddle::OperationCanceledException();
  puddle::Task<void> dismissed = panel->DismissAsync(token);
  co_await dismissed;
  if (!self) co_return;
  self->complete_.OnNext({});
  self->complete_.OnCompleted();
}

// Starts the sequence without waiting for it, with an empty token.
void SignalBeltPanel::RunSequence() { RunSequenceAsync({}).Forget(); }

puddle::Observable<puddle::Unit> SignalBeltPanel::RunSequenceAsObservable() { return TaskAsObservable(RunSequenceAsync({})); }

}  // namespace Quibblo::Trellin::UI
