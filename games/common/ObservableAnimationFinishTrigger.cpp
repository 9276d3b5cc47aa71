#include "games/common/ObservableAnimationFinishTrigger.hpp"

#include "engine/core/SceneObject.hpp"

namespace Quibblo::Common {

puddle::Ref<puddle::Animator> ObservableAnimationFinishTrigger::Animator() {
  if (!animator) animator = Owner().GetComponent<puddle::Animator>();
  return animator;
}

puddle::StateMachineEventReporter& ObservableAnimationFinishTrigger::Reporter() {
  auto a = Animator();
  if (!a)
    throw puddle::InvalidOperationException("ObservableAnimationFinishTrigger on '" + Owner().Path() +
                                            "' has no animator.");
  // The reporter lives with the animator; a cached one is only trusted while that animator lives.
  if (reporter_ == nullptr || reporterAnimator_ != a) {
    reporter_ = a->GetBehaviour<puddle::StateMachineEventReporter>();
    reporterAnimator_ = a;
  }
  if (reporter_ == nullptr)
    throw puddle::InvalidOperationException("The animator on '" + a->Owner().Path() +
                                            "' has no StateMachineEventReporter; list it in its controller's layer.");
  return *reporter_;
}

void ObservableAnimationFinishTrigger::PrepareStateFinishStatus(const std::string& stateName) {
  status_->finished.try_emplace(stateName, false);
}
bool ObservableAnimationFinishTrigger::IsStateUnfinished(const std::string& stateName) const {
  auto it = status_->finished.find(stateName);
  return it != status_->finished.end() && !it->second;
}
void ObservableAnimationFinishTrigger::MarkStateFinished(const std::string& stateName) {
  status_->finished[stateName] = true;
}
void ObservableAnimationFinishTrigger::MarkStateUnfinished(const std::string& stateName) {
  status_->finished[stateName] = false;
}
void ObservableAnimationFinishTrigger::ClearFinishStatus() { status_->finished.clear(); }

puddle::Observable<puddle::Unit> ObservableAnimationFinishTrigger::OnAnimationStateAchieveEndAsObservable(
    const std::string& stateName) {
  auto& reporter = Reporter();
  auto status = status_;
  auto exits = reporter.OnStateExitAsObservable();
  // The end is judged per run: normalized time grows monotonically within one run of the state, so
  // "at or past 1" is the first update that has reached the end (a later run starts below 1 again).
  return reporter.OnStateUpdateAsObservable()
      .Where([stateName](const puddle::AnimatorStateInfo& s) { return s.name == stateName && s.normalizedTime >= 1.0; })
      .Where([status, stateName](const puddle::AnimatorStateInfo&) {
        auto it = status->finished.find(stateName);
        return status->alive && it != status->finished.end() && !it->second;
      })
      .Do([status, stateName, exits](const puddle::AnimatorStateInfo&) {
        status->finished[stateName] = true;
        // Re-arm when this run of the state is left.
        exits.Where([stateName](const puddle::AnimatorStateInfo& s) { return s.name == stateName; })
            .First()
            .Subscribe([status, stateName](const puddle::AnimatorStateInfo&) { status->finished[stateName] = false; })
            .AddTo(status->markUnfinished);
      })
      .AsUnitObservable();
}

puddle::Observable<puddle::Unit> ObservableAnimationFinishTrigger::OnAnimationStateExitAsObservable(
    const std::string& stateName) {
  auto& reporter = Reporter();
  auto status = status_;
  auto enters = reporter.OnStateEnterAsObservable();
  return reporter.OnStateExitAsObservable()
      .Where([status, stateName](const puddle::AnimatorStateInfo& s) {
        if (s.name != stateName || !status->alive) return false;
        auto it = status->finished.find(stateName);
        return it != status->finished.end() && !it->second;
      })
      .Do([status, stateName, enters](const puddle::AnimatorStateInfo&) {
        status->finished[stateName] = true;
        // Re-arm when another state begins (a re-entry of the same state does not count).
        enters.Where([stateName](const puddle::AnimatorStateInfo& s) { return s.name != stateName; })
            .First()
            .Subscribe([status, stateName](const puddle::AnimatorStateInfo&) { status->finished[stateName] = false; })
            .AddTo(status->markUnfinished);
      })
      .AsUnitObservable();
}

puddle::Observable<puddle::Unit> ObservableAnimationFinishTrigger::DidAnimationAsObservable(
    const std::string& stateName) {
  PrepareStateFinishStatus(stateName);
  return OnAnimationStateAchieveEndAsObservable(stateName).Merge(OnAnimationStateExitAsObservable(stateName));
}

void ObservableAnimationFinishTrigger::OnDisable() {
  reporter_ = nullptr;
  reporterAnimator_.Reset();
  ClearFinishStatus();
  status_->markUnfinished.Clear();
}

void ObservableAnimationFinishTrigger::OnDestroy() {
  status_->alive = false;
  status_->markUnfinished.Dispose();
}

}  // namespace Quibblo::Common
