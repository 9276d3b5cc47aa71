/*
 * Shows and hides a panel with coroutines that play two timelines side by side and switch raycast
 * blocking on two canvas groups around them. PresentAsync and DismissAsync do the work; Present
 * and Dismiss forget the resulting task, while the observable forms wrap it through
 * TaskAsObservable. The two orders mirror each other: showing turns the blocker on first and the
 * content on last, hiding turns the content off first and the blocker off last.
 */
#include "trellin/UI/FullScreenPanel.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/task/Waits.hpp"
#include "trellin/Extension/TimelinePlayerExtensions.hpp"

namespace Quibblo::Trellin::UI {

void FullScreenPanel::Bind(puddle::Binder<FullScreenPanel>& b) {
  b.Field("canvasGroupPanel", &FullScreenPanel::canvasGroupPanel);
  b.Field("canvasGroupBlocking", &FullScreenPanel::canvasGroupBlocking);
  b.Field("timelinePresentPanel", &FullScreenPanel::timelinePresentPanel);
  b.Field("timelineDismissPanel", &FullScreenPanel::timelineDismissPanel);
  b.Field("timelinePresentContent", &FullScreenPanel::timelinePresentContent);
  b.Field("timelineDismissContent", &FullScreenPanel::timelineDismissContent);
}

puddle::Task<void> PlayTimelineIfAny(puddle::Ref<puddle::PlayableDirector> player, puddle::CancellationToken token) {
  // An unset timeline counts as finished, so a panel with only one of the two still gets through
  // WhenAll.
  if (!player) return puddle::Task<void>::CompletedTask();
  return TimelinePlayerExtensions::PlayAsync(player, token);
}

puddle::Observable<puddle::Unit> TaskAsObservable(puddle::Task<void> task) {
  // The task exists before anyone subscribes; a second subscription attaches another callback to
  // the same run instead of starting a new one.
  return puddle::Observable<puddle::Unit>([task](const puddle::Observer<puddle::Unit>& observer) {
    // Shared by the callback and the Disposable: disposing only silences this observer, while the
    // task itself runs on.
    auto alive = std::make_shared<bool>(true);
    task.OnCompleted([task, observer, alive] {
      if (!*alive) return;
      try {
        // GetResult rethrows the task's failure, which becomes OnError. OnNext and OnCompleted
        // stay outside the try, so an exception thrown by the observer is not reported as the
        // task's error.
        task.GetResult();
      } catch (...) {
        observer.OnError(std::current_exception());
        return;
      }
      observer.OnNext({});
      observer.OnCompleted();
    });
    return puddle::Disposable::Create([alive] { *alive = false; });
  });
}

puddle::Task<void> FullScreenPanel::PresentAsync(puddle::CancellationToken token) {
  auto linked = puddle::CancellationTokenSource::CreateLinkedTokenSource(token, DestroyCancellationToken());
  auto linkedToken = linked.Token();
  // The panel may be destroyed while the timelines play, so self is tested after the await and
  // members are reached through it from there on.
  puddle::Ref<FullScreenPanel> self(this);
  if (auto* blocker = canvasGroupBlocking.Get()) blocker->SetBlocksRaycasts(true);
  // Named, not temporaries inside the awaited expression (GCC 12 mishandles those).
  std::vector<puddle::Task<void>> shows{PlayTimelineIfAny(timelinePresentPanel, linkedToken),
                                        PlayTimelineIfAny(timelinePresentContent, linkedToken)};
  puddle::Task<void> shown = puddle::WhenAll(std::move(shows));
  co_await shown;
  // Cancellation is tested again here because the wait may end normally in spite of it; past this
  // line the content becomes touchable and presented_ fires.
  if (linkedToken.IsCancellationRequested() || !self) throw puddle::OperationCanceledException();
  if (auto* panel = self->canvasGroupPanel.Get()) panel->SetBlocksRaycasts(true);
  self->presented_.OnNext({});
}

puddle::Task<void> FullScreenPanel::DismissAsync(puddle::CancellationToken token) {
  auto linked = puddle::CancellationTokenSource::CreateLinkedTokenSource(token, DestroyCancellationToken());
  auto linkedToken = linked.Token();
  puddle::Ref<FullScreenPanel> self(this);
  // Switched off before the timelines start, so no tap reaches the content while it is closing.
  if (auto* panel = canvasGroupPanel.Get()) panel->SetBlocksRaycasts(false);
  std::vector<puddle::Task<void>> hides{PlayTimelineIfAny(timelineDismissPanel, linkedToken),
                                        PlayTimelineIfAny(timelineDismissContent, linkedToken)};
  puddle::Task<void> hidden = puddle::WhenAll(std::move(hides));
  co_await hidden;
  if (linkedToken.IsCancellationRequested() || !self) throw puddle::OperationCanceledException();
  // Released only after both hide timelines have ended; a cancelled dismissal throws above and
  // leaves the blocker on.
  if (auto* blocker = self->canvasGroupBlocking.Get()) blocker->SetBlocksRaycasts(false);
  self->dismissed_.OnNext({});
}

void FullScreenPanel::Present() { PresentAsync(DestroyCancellationToken()).Forget(); }

void FullScreenPanel::Dismiss() { DismissAsync(DestroyCancellationToken()).Forget(); }

puddle::Observable<puddle::Unit> FullScreenPanel::PresentAsObservable() {
  // The coroutine is called here and not on subscription, so the panel is presented even if the
  // returned observable is dropped.
  return TaskAsObservable(PresentAsync(DestroyCancellationToken()));
}

puddle::Observable<puddle::Unit> FullScreenPanel::DismissAsObservable() {
  return TaskAsObservable(DismissAsync(DestroyCancellationToken()));
}

}  // namespace Quibblo::Trellin::UI
