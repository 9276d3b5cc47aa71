#pragma once
// Turns the end of a named animation state into a stream with exactly one event per run of that
// state: when the state reaches its end (normalized time 1), or when it is left before that.
// It listens to the animator's StateMachineEventReporter (listed in the controller's layer).
#include <map>
#include <memory>
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Observable.hpp"

namespace Quibblo::Common {

class ObservableAnimationFinishTrigger : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Common.ObservableAnimationFinishTrigger";
  static void Bind(puddle::BinderOf<ObservableAnimationFinishTrigger> auto& b) {
    b.Field("animator", &ObservableAnimationFinishTrigger::animator);
  }

  // The layout's animator, or the one on the same object.
  puddle::Ref<puddle::Animator> Animator();

  // One event per run of `stateName` (see above). InvalidOperationException when there is no
  // animator or its controller lists no StateMachineEventReporter.
  puddle::Observable<puddle::Unit> DidAnimationAsObservable(const std::string& stateName);
  puddle::Observable<puddle::Unit> OnAnimationStateAchieveEndAsObservable(const std::string& stateName);
  puddle::Observable<puddle::Unit> OnAnimationStateExitAsObservable(const std::string& stateName);

  void PrepareStateFinishStatus(const std::string& stateName);
  bool IsStateUnfinished(const std::string& stateName) const;
  void MarkStateFinished(const std::string& stateName);
  void MarkStateUnfinished(const std::string& stateName);
  void ClearFinishStatus();

  puddle::Ref<puddle::Animator> animator;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  puddle::StateMachineEventReporter& Reporter();
  // Shared with the streams' callbacks so that a late event after destruction touches nothing freed.
  struct Status {
    std::map<std::string, bool> finished;  // state name → finished
    puddle::CompositeDisposable markUnfinished;
    bool alive = true;
  };
  std::shared_ptr<Status> status_ = std::make_shared<Status>();
  puddle::StateMachineEventReporter* reporter_ = nullptr;  // owned by the animator; forgotten on disable
  puddle::Ref<puddle::Animator> reporterAnimator_;
};

}  // namespace Quibblo::Common
