/*
 * Connects a slime's pointer input, animator and sounds. Pointer downs pass through a filter on
 * the tap switch, and both the tap sound and outside listeners hang on that filtered stream.
 * Dismiss and fall share one routine that sets an animator trigger and waits for the matching
 * finish event. The two helper triggers are found or added on first use and then kept.
 */
#include "games/game18/view/game/SlimeNormal.hpp"

#include "engine/core/SceneObject.hpp"
#include "games/common/ComponentLookup.hpp"
#include "games/common/ObservableAwait.hpp"
#include "games/common/slime/SlimeNormalAnimator.hpp"

namespace Quibblo::Game18::View::Game {

using Common::Slime::SlimeNormalAnimator;

Common::ObservableAnimationFinishTrigger& SlimeNormal::FinishTrigger() {
  if (!animationFinishTrigger) {
    auto* trigger = Common::GetOrAddComponent<Common::ObservableAnimationFinishTrigger>(Owner());
    // An animator already set on the trigger is left alone; only an empty one is filled with this
    // slime's.
    if (!trigger->animator) trigger->animator = animator;
    animationFinishTrigger = trigger;
  }
  return *animationFinishTrigger;
}

Common::ObservablePointerDownTrigger& SlimeNormal::PointerDownTrigger() {
  if (!observablePointerDownTrigger)
    observablePointerDownTrigger = Common::GetOrAddComponent<Common::ObservablePointerDownTrigger>(Owner());
  return *observablePointerDownTrigger;
}

void SlimeNormal::Awake() {
  // Subscribes to the filtered stream, so a slime with taps disabled is also silent when pressed.
  WillTapAsObservable().Subscribe([this](const puddle::Unit&) { PlayOneShot(audioClipTap, 1.0f); }).AddTo(*this);
  if (auto* receiver = motionEventReceiver.Get()) {
    receiver->DidReceiveAsObservable(MotionEvent::Fall)
        .Subscribe([this](const puddle::Unit&) { PlayOneShot(audioClipFall, fallVolumeScale); })
        .AddTo(*this);
    receiver->DidReceiveAsObservable(MotionEvent::Land)
        .Subscribe([this](const puddle::Unit&) { PlayOneShot(audioClipLand, landVolumeScale); })
        .AddTo(*this);
  }
}

void SlimeNormal::PlayOneShot(const puddle::Ref<puddle::AudioClip>& clip, float volumeScale) {
  // A missing clip or audio source just means no sound, so callers need not check either.
  if (clip && audioSource) audioSource->PlayOneShot(clip, volumeScale);
}

puddle::Vector3 SlimeNormal::Position() const { return Owner().Position(); }
void SlimeNormal::SetPosition(puddle::Vector3 position) { Owner().SetPosition(position); }

puddle::Observable<puddle::Unit> SlimeNormal::WillTapAsObservable() {
  auto self = puddle::Ref<SlimeNormal>(this);
  // The switch is read at each pointer down, not when subscribing, so SetTapEnabled also affects
  // existing subscribers. The reference is tested first because a subscription may outlast the
  // slime.
  return PointerDownTrigger().OnPointerDownAsObservable().Where(
      [self](const puddle::Unit&) { return self && self->tapEnabled_; });
}

// One string names both the trigger to set and the animation whose end is awaited, so the two must
// carry the same name in the animator.
puddle::Task<void> SlimeNormal::PlayStateAsync(const char* state, puddle::CancellationToken token) {
  // Subscribe first so that an end in the same frame as the trigger is heard.
  auto finished = Common::FirstAsync<puddle::Unit>(FinishTrigger().DidAnimationAsObservable(state), std::move(token));
  if (animator) animator->SetTrigger(state);
  co_await finished;
}

puddle::Task<void> SlimeNormal::DismissAsync(puddle::CancellationToken token) {
  return PlayStateAsync(AnimatorParameter::Dismiss, std::move(token));
}

puddle::Task<void> SlimeNormal::FallAsync(puddle::CancellationToken token) {
  return PlayStateAsync(AnimatorParameter::Fall, std::move(token));
}

// Sets a trigger and returns at once. It does not itself cancel a pending DismissAsync or
// FallAsync, which waits for its own finish event or token.
void SlimeNormal::Stop() {
  if (animator) animator->SetTrigger(SlimeNormalAnimator::Parameter::Stop);
}
void SlimeNormal::Wait() {
  if (animator) animator->SetTrigger(SlimeNormalAnimator::Parameter::Wait);
}

}  // namespace Quibblo::Game18::View::Game
