#include "games/common/ObservableAnimationFinishTrigger.hpp"

#include <functional>

#include "engine/core/SceneObject.hpp"

namespace Quibblo::Common {

puddle::Ref<puddle::Animator> ObservableAnimationFinishTrigger::Animator() {
  if (!animator) animator = Owner().GetComponent<puddle::Animator>();
  return animator;
}

puddle::StateMachineEventReporter& ObservableAnimationFinishTrigger::Reporter() {
  auto a = Animator();
  if (!a)
    throw puddle::InvalidOperationException("ObservableAnimationFinishTrigger on '" + Owner().Path() + "' has no animator.");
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
void ObservableAnimationFinishTrigger::MarkStateFinished(const std::string& stateName) { status_->finished[stateName] = true; }
void ObservableAnimationFinishTrigger::MarkStateUnfinished(const std::string& stateName) { status_->finished[stateName] = false; }
void ObservableAnimationFinishTrigger::ClearFinishStatus() { status_->finished.clear(); }

namespace {
// One-shot watch: the first event of `events` that passes `match` marks the state not finished.
void ReArmOnFirst(const puddle::Observable<puddle::AnimatorStateInfo>& events,
                  std::function<bool(const puddle::AnimatorStateInfo&)> match, std::map<std::string, bool>& finished,
                  const std::string& stateName, puddle::CompositeDisposable& group, std::shared_ptr<void> keepAlive) {
  auto done = std::make_shared<bool>(false);
  auto subscription = std::make_shared<puddle::Disposable>();
  *subscription =
      events.Subscribe([done, subscription, match, &finished, stateName, keepAlive](const puddle::AnimatorStateInfo& s) {
        if (*done || !match(s)) return;
        *done = true;
        finished[stateName] = false;
        subscription->Dispose();
      });
  if (*done) subscription->Dispose();
  group.Add(*subscription);
}
}  // namespace

// Both streams are single stages over the reporter's subjects: subscribing stays cheap however
// often a slime waits for a state.
puddle::Observable<puddle::Unit> ObservableAnimationFinishTrigger::OnAnimationStateAchieveEndAsObservable(
    const std::string& stateName) {
  auto& reporter = Reporter();
  auto status = status_;
  auto updates = reporter.OnStateUpdateAsObservable();
  auto exits = reporter.OnStateExitAsObservable();
  return puddle::Observable<puddle::Unit>([status, stateName, updates, exits](const puddle::Observer<puddle::Unit>& down) {
    return updates.Subscribe([status, stateName, exits, down](const puddle::AnimatorStateInfo& s) {
      // The end is judged per run: normalized time grows within one run of the state, so "at or
      // past 1" is the first update that has reached the end (a later run starts below 1 again).
      if (!status->alive || s.name != stateName || s.normalizedTime < 1.0) return;
      auto it = status->finished.find(stateName);
      if (it == status->finished.end() || it->second) return;
      it->second = true;
      // Re-armed when this run of the state is left.
      ReArmOnFirst(
          exits, [stateName](const puddle::AnimatorStateInfo& e) { return e.name == stateName; }, status->finished, stateName,
          status->markUnfinished, status);
      down.OnNext(puddle::Unit{});
    });
  });
}

puddle::Observable<puddle::Unit> ObservableAnimationFinishTrigger::OnAnimationStateExitAsObservable(
    const std::string& stateName) {
  auto& reporter = Reporter();
  auto status = status_;
  auto exits = reporter.OnStateExitAsObservable();
  auto enters = reporter.OnStateEnterAsObservable();
  return puddle::Observable<puddle::Unit>([status, stateName, exits, enters](const puddle::Observer<puddle::Unit>& down) {
    return exits.Subscribe([status, stateName, enters, down](const puddle::AnimatorStateInfo& s) {
      if (!status->alive || s.name != stateName) return;
      auto it = status->finished.find(stateName);
      if (it == status->finished.end() || it->second) return;
      it->second = true;
      // Re-armed when another state begins (a re-entry of the same state does not count).
      ReArmOnFirst(
          enters, [stateName](const puddle::AnimatorStateInfo& e) { return e.name != stateName; }, status->finished, stateName,
          status->markUnfinished, status);
      down.OnNext(puddle::Unit{});
    });
  });
}

puddle::Observable<puddle::Unit> ObservableAnimationFinishTrigger::DidAnimationAsObservable(const std::string& stateName) {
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
