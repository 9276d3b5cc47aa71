#pragma once
// A one-shot sequence on a full-screen panel: show it, play a timeline, hide it, then (by default)
// remove the panel.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/task/Task.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "trellin/UI/FullScreenPanel.hpp"

namespace Quibblo::Trellin::UI {

class SignalBeltPanel : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Trellin.UI.SignalBeltPanel";
  static void Bind(puddle::Binder<SignalBeltPanel>& b);

  puddle::Ref<FullScreenPanel> fullScreenPanel;
  puddle::Ref<puddle::PlayableDirector> timelinePlayer;
  bool destroyOnComplete = true;

  puddle::Task<void> RunSequenceAsync(puddle::CancellationToken token);
  void RunSequence();
  puddle::Observable<puddle::Unit> RunSequenceAsObservable();
  // Replays the completion to late subscribers.
  puddle::Observable<puddle::Unit> OnCompleteAsObservable() const { return complete_.AsObservable(); }

 protected:
  void Awake() override;

 private:
  puddle::ReplaySubject<puddle::Unit> complete_{1};
};

}  // namespace Quibblo::Trellin::UI
