/*
 * Drives a state machine built from the controller's definition and turns its reports into
 * behaviour calls, animation events and property writes. A frame advances the machine, which calls
 * back into the private listener methods, and then the current clips are applied through cached
 * bindings. Behaviours may replace the controller during such a callback, so the old machine is
 * kept alive, its further reports are dropped, and its exit is reported after the running callback
 * has reached its behaviours.
 */
#include "engine/anim/Animator.hpp"

#include <utility>

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"

namespace puddle {

void Animator::Bind(Binder<Animator>& b) {
  b.Property("controller", &Animator::Controller, &Animator::SetController);
  b.Property("speed", &Animator::Speed, &Animator::SetSpeed);
  b.Property("unscaledTime", &Animator::UnscaledTime, &Animator::SetUnscaledTime);
  b.Property("keepStateOnDisable", &Animator::KeepStateOnDisable, &Animator::SetKeepStateOnDisable);
}

void Animator::OnEnable() {
  // The start-over happens on return, not in OnDisable, so a disabled animator keeps its machine
  // and state until then. The first enable skips this because disabledSinceStart_ is still false,
  // so a controller set beforehand is not set up twice.
  if (disabledSinceStart_ && !keepStateOnDisable_ && machine_) SetController(controller_);
  disabledSinceStart_ = false;
  AnimationSystem::Add(*this, AnimationOrder::Animator);
}

void Animator::OnDisable() {
  disabledSinceStart_ = true;
  AnimationSystem::Remove(*this);
}

// Detaches the old machine fully before building the new one, because ReportStatesLeft runs
// behaviours that may call this method again. The counter detects that: if the outer call took
// number 5 and a behaviour's call made it 6, the outer call stops and leaves the inner result in
// place.
void Animator::SetController(Ref<AnimatorController> controller) {
  const uint64_t change = ++controllerChanges_;
  controller_ = controller;
  std::shared_ptr<StateMachine> previous = std::move(machine_);
  machine_.reset();
  // Bindings are keyed by clip address, and the clips may go away with the old machine's
  // definition.
  bindings_.clear();
  const int previousBehaviours = std::exchange(activeControllerBehaviours_, -1);
  // The old machine is inside its own Update, so its exit is put off until the current report is
  // done. Its behaviour index is stored with it, since the active index is about to change.
  if (previous && previous.get() == advancing_) {
    leftDuringUpdate_ = LeftMachine{previous, previousBehaviours};
  } else if (previous) {
    ReportStatesLeft(*previous, previousBehaviours);
  }
  if (change != controllerChanges_) return;  // a behaviour set a controller meanwhile: that one stands
  AnimatorController* c = controller_.Get();
  if (!c || !c->Definition()) return;
  const auto& definition = c->Definition();
  machine_ = std::make_shared<StateMachine>(definition);
  for (size_t i = 0; i < controllerBehaviours_.size(); ++i) {
    // Compared by definition address. This is reliable because each entry's keepAlive holds its
    // definition, so the address cannot be reused by another one.
    if (controllerBehaviours_[i].definition == definition.get()) {
      activeControllerBehaviours_ = static_cast<int>(i);
      return;
    }
  }
  ControllerBehaviours cb{definition.get(), definition, {}};
  for (size_t layer = 0; layer < definition->layers.size(); ++layer) {
    for (const std::string& type : definition->layers[layer].behaviours) {
      auto behaviour = StateMachineBehaviour::Create(type);
      if (!behaviour) {
        WarnAnimationProblemOnce("controller \"" + definition->name + "\": unknown state-machine behaviour \"" + type + "\"");
        // An unknown behaviour is left out and the controller still runs with the others.
        continue;
      }
      cb.behaviours.push_back({static_cast<int>(layer), std::move(behaviour)});
    }
  }
  controllerBehaviours_.push_back(std::move(cb));
  activeControllerBehaviours_ = static_cast<int>(controllerBehaviours_.size()) - 1;
}

void Animator::SetTrigger(std::string_view name) {
  if (machine_) machine_->SetTrigger(name);
}
void Animator::ResetTrigger(std::string_view name) {
  if (machine_) machine_->ResetTrigger(name);
}
void Animator::SetBool(std::string_view name, bool value) {
  if (machine_) machine_->SetBool(name, value);
}
bool Animator::GetBool(std::string_view name) const { return machine_ && machine_->GetBool(name); }
bool Animator::IsTriggerSet(std::string_view name) const { return machine_ && machine_->IsTriggerSet(name); }
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (machine_) machine_->Play(state, layer, normalizedTime);
}
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!machine_) {
    AnimatorStateInfo none;
    none.layer = layer;
    return none;
  }
  return machine_->CurrentStateInfo(layer);
}
int Animator::LayerCount() const { return machine_ ? machine_->LayerCount() : 0; }

void Animator::AddBehaviour(std::shared_ptr<StateMachineBehaviour> behaviour, int layer) {
  if (behaviour) codeBehaviours_.push_back({layer, std::move(behaviour)});
}

// Index -1 means no controller entry and gives null. The pointer leads into controllerBehaviours_,
// so it must not be kept across a SetController call, which may grow that vector.
const std::vector<Animator::LayerBehaviours>* Animator::ControllerBehavioursAt(int index) const {
  if (index < 0 || index >= static_cast<int>(controllerBehaviours_.size())) return nullptr;
  return &controllerBehaviours_[static_cast<size_t>(index)].behaviours;
}

std::vector<std::shared_ptr<StateMachineBehaviour>> Animator::AllBehaviours() const {
  std::vector<std::shared_ptr<StateMachineBehaviour>> out;
  if (const auto* listed = ControllerBehavioursAt(activeControllerBehaviours_))
    for (const auto& b : *listed) out.push_back(b.behaviour);
  for (const auto& b : codeBehaviours_) out.push_back(b.behaviour);
  return out;
}

// Returns a copy of shared pointers, so a behaviour that changes the controller or adds behaviours
// while being called does not disturb the caller's loop. Controller-listed behaviours come before
// those added by code.
std::vector<std::shared_ptr<StateMachineBehaviour>> Animator::BehavioursOf(int layer, int controllerBehaviours) const {
  std::vector<std::shared_ptr<StateMachineBehaviour>> out;
  if (const auto* listed = ControllerBehavioursAt(controllerBehaviours))
    for (const auto& b : *listed)
      if (b.layer == layer) out.push_back(b.behaviour);
  for (const auto& b : codeBehaviours_)
    if (b.layer == layer || b.layer < 0) out.push_back(b.behaviour);
  return out;
}

// Resolves a clip on first use and caches the result even when some curves failed, so those are
// not tried again until Rebind or a controller change. The reference holds only until bindings_
// next grows or is cleared; ApplyPose uses it at once.
const ClipBinding& Animator::BindingFor(const AnimationClip& clip) {
  for (const CachedBinding& cb : bindings_)
    if (cb.clip == &clip) return cb.binding;
  std::vector<std::string> problems;
  bindings_.push_back({&clip, ClipBinding::Resolve(Owner(), clip, LoadAnimationAsset, problems)});
  for (const std::string& p : problems) WarnAnimationProblemOnce(p);
  return bindings_.back().binding;
}

void Animator::EvaluateFrame() { Advance(unscaledTime_ ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void Animator::Advance(float deltaTime) {
  // Listeners may detach or replace the controller mid-update; keep this machine alive meanwhile.
  std::shared_ptr<StateMachine> machine = machine_;
  if (!machine) return;
  // The previous value is restored afterwards, so an Advance called from inside a listener does
  // not make the outer update look finished.
  const StateMachine* outer = std::exchange(advancing_, machine.get());
  // Speed scales the step: 0.02 seconds at speed 0.5 advances the machine by 0.01. At speed 0 the
  // update still runs, with a zero step.
  machine->Update(static_cast<double>(deltaTime) * speed_, *this);
  advancing_ = outer;
  ReportStatesLeftDuringUpdate();
  // If a listener replaced the machine, the old pose is not written.
  if (machine_ == machine) ApplyPose();
}

void Animator::ReportStatesLeftDuringUpdate() {
  if (!leftDuringUpdate_) return;
  LeftMachine left = std::move(*leftDuringUpdate_);
  // Emptied before the behaviours are called, so a nested call from one of them finds nothing
  // pending and the exit is reported once.
  leftDuringUpdate_.reset();
  ReportStatesLeft(*left.machine, left.controllerBehaviours);
}

void Animator::ReportStatesLeft(const StateMachine& machine, int controllerBehaviours) {
  for (int layer = 0; layer < machine.LayerCount(); ++layer) {
    const AnimatorStateInfo state = machine.CurrentStateInfo(layer);
    if (state.stateIndex < 0) continue;  // the layer never entered a state
    for (const auto& b : BehavioursOf(layer, controllerBehaviours)) b->OnStateExit(*this, state, layer);
  }
}

// Layers are written in index order, so where two clips animate the same property the higher layer
// wins. Components are notified after the last layer, and thus see the finished pose.
void Animator::ApplyPose() {
  for (int layer = 0; layer < machine_->LayerCount(); ++layer) {
    const AnimationClip* clip = machine_->CurrentClip(layer);
    if (!clip) continue;
    BindingFor(*clip).Apply(*clip, machine_->CurrentClipTime(layer), touched_);
  }
  NotifyAnimatedComponents(touched_);
}

// A listener that replaces the controller mid-update ends the old machine's states once the report
// it was in has reached every behaviour; the rest of the old machine's update (its states, clip
// events and transitions) is no longer news.
void Animator::OnStateEnter(const AnimatorStateInfo& s) {
  if (!ReportsFromCurrentMachine()) return;
  for (const auto& b : BehavioursOf(s.layer)) b->OnStateEnter(*this, s, s.layer);
  ReportStatesLeftDuringUpdate();
}
void Animator::OnStateUpdate(const AnimatorStateInfo& s) {
  if (!ReportsFromCurrentMachine()) return;
  for (const auto& b : BehavioursOf(s.layer)) b->OnStateUpdate(*this, s, s.layer);
  ReportStatesLeftDuringUpdate();
}
void Animator::OnStateExit(const AnimatorStateInfo& s) {
  if (!ReportsFromCurrentMachine()) return;
  for (const auto& b : BehavioursOf(s.layer)) b->OnStateExit(*this, s, s.layer);
  ReportStatesLeftDuringUpdate();
}
void Animator::OnStateMachineExit(int layer) {
  if (!ReportsFromCurrentMachine()) return;
  for (const auto& b : BehavioursOf(layer)) b->OnStateMachineExit(*this, layer);
  ReportStatesLeftDuringUpdate();
}
// Event receivers are ordinary components and may also replace the controller, hence the same
// guard and late exit report as for the state callbacks.
void Animator::OnClipAdvanced(int, const AnimationClip& clip, double from, double to, bool includeFrom) {
  if (!ReportsFromCurrentMachine()) return;
  DispatchAnimationEvents(Owner(), clip, from, to, includeFrom);
  ReportStatesLeftDuringUpdate();
}

}  // namespace puddle
