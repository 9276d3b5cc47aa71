#pragma once
// Behaviours attached to a layer of an animator's state machine hear its states come and go.
// A controller layer lists behaviour type names ("behaviours": ["puddle.StateMachineEventReporter"]),
// which each animator instantiates for itself; code may also attach behaviours to an animator.
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/StateMachine.hpp"
#include "engine/rx/Subject.hpp"

namespace puddle {

class Animator;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateMachineExit(Animator& /*animator*/, int /*layer*/) {}

  // Behaviour types that controller documents may name.
  using Factory = std::function<std::shared_ptr<StateMachineBehaviour>()>;
  static void RegisterType(const std::string& name, Factory factory);
  static std::shared_ptr<StateMachineBehaviour> Create(const std::string& name);  // null when unknown
  static bool IsRegistered(const std::string& name);
};

// Reports state enter, update and exit (with the state's name and normalized time) and the exit
// of the state machine as streams: the hook buttons and finish triggers observe.
class StateMachineEventReporter final : public StateMachineBehaviour {
 public:
  static constexpr const char* kTypeName = "puddle.StateMachineEventReporter";

  Observable<AnimatorStateInfo> OnStateEnterAsObservable() const { return enter_.AsObservable(); }
  Observable<AnimatorStateInfo> OnStateUpdateAsObservable() const { return update_.AsObservable(); }
  Observable<AnimatorStateInfo> OnStateExitAsObservable() const { return exit_.AsObservable(); }
  Observable<int> OnStateMachineExitAsObservable() const { return machineExit_.AsObservable(); }

  void OnStateEnter(Animator&, const AnimatorStateInfo& state, int) override { enter_.OnNext(state); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) override { update_.OnNext(state); }
  void OnStateExit(Animator&, const AnimatorStateInfo& state, int) override { exit_.OnNext(state); }
  void OnStateMachineExit(Animator&, int layer) override { machineExit_.OnNext(layer); }

 private:
  Subject<AnimatorStateInfo> enter_, update_, exit_;
  Subject<int> machineExit_;
};

}  // namespace puddle
