#pragma once
// A full-screen panel shown and hidden with timelines. From the first frame of its appearance to the
// last frame of its disappearance a blocker behind the content takes every pointer; the content
// itself is touchable only while the panel is fully shown.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/task/Task.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace Quibblo::Trellin::UI {

class FullScreenPanel : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Trellin.UI.FullScreenPanel";
  static void Bind(puddle::Binder<FullScreenPanel>& b);

  puddle::Ref<puddle::CanvasGroup> canvasGroupPanel;
  puddle::Ref<puddle::CanvasGroup> canvasGroupBlocking;
  puddle::Ref<puddle::PlayableDirector> timelinePresentPanel;
  puddle::Ref<puddle::PlayableDirector> timelineDismissPanel;
  puddle::Ref<puddle::PlayableDirector> timelinePresentContent;
  puddle::Ref<puddle::PlayableDirector> timelineDismissContent;

  puddle::Ref<puddle::PlayableDirector> TimelinePresentContent() const { return timelinePresentContent; }
  void SetTimelinePresentContent(puddle::Ref<puddle::PlayableDirector> v) { timelinePresentContent = v; }
  puddle::Ref<puddle::PlayableDirector> TimelineDismissContent() const { return timelineDismissContent; }
  void SetTimelineDismissContent(puddle::Ref<puddle::PlayableDirector> v) { timelineDismissContent = v; }

  // Cancelled by `token` or by the panel's destruction (then the flags stay as they were).
  puddle::Task<void> PresentAsync(puddle::CancellationToken token);
  puddle::Task<void> DismissAsync(puddle::CancellationToken token);
  // Start without waiting; a failure goes to the log.
  void Present();
  void Dismiss();
  // Start the same way; one item when done.
  puddle::Observable<puddle::Unit> PresentAsObservable();
  puddle::Observable<puddle::Unit> DismissAsObservable();

  puddle::Observable<puddle::Unit> OnPresentedAsObservable() const { return presented_.AsObservable(); }
  puddle::Observable<puddle::Unit> OnDismissedAsObservable() const { return dismissed_.AsObservable(); }

 private:
  puddle::Subject<puddle::Unit> presented_;
  puddle::Subject<puddle::Unit> dismissed_;
};

// The player's run to its end (TimelinePlayerExtensions::PlayAsync); done at once for an empty player.
puddle::Task<void> PlayTimelineIfAny(puddle::Ref<puddle::PlayableDirector> player, puddle::CancellationToken token);
// A task as a stream of one item (or its error) once it is done.
puddle::Observable<puddle::Unit> TaskAsObservable(puddle::Task<void> task);

}  // namespace Quibblo::Trellin::UI
