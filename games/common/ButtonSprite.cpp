/*
 * Connects a pointer down to the tap feedback, finding or adding its two helper triggers on the
 * owner at first use. Awake subscribes HandleTap, while callers get the same pointer stream and
 * the animation-end streams.
 */
#include "games/common/ButtonSprite.hpp"

#include "engine/core/SceneObject.hpp"
#include "games/common/ComponentLookup.hpp"

namespace Quibblo::Common {

puddle::Ref<ObservableAnimationFinishTrigger> ButtonSprite::AnimationFinishTrigger() {
  if (!animationFinishTrigger_) animationFinishTrigger_ = GetOrAddComponent<ObservableAnimationFinishTrigger>(Owner());
  return animationFinishTrigger_;
}

puddle::Observable<puddle::Unit> ButtonSprite::WillTapAsObservable() {
  if (!pointerDown_) pointerDown_ = GetOrAddComponent<ObservablePointerDownTrigger>(Owner());
  return pointerDown_->OnPointerDownAsObservable();
}

puddle::Observable<puddle::Unit> ButtonSprite::DidAnimationAsObservable(const std::string& state) {
  auto trigger = AnimationFinishTrigger();
  // Must precede the stream request, which looks up the animator at once; an animator the trigger
  // already has wins.
  if (!trigger->animator) trigger->animator = animator;
  return trigger->DidAnimationAsObservable(state);
}

void ButtonSprite::HandleTap() {
  if (audioClipTap && audioSource) audioSource->PlayOneShot(audioClipTap, 1.0f);
  if (animator) animator->SetTrigger(AnimatorParameter::Tap);
}

void ButtonSprite::Awake() {
  // AddTo ties the subscription to this component, since the lambda holds a raw this.
  WillTapAsObservable().Subscribe([this](const puddle::Unit&) { HandleTap(); }).AddTo(*this);
}

}  // namespace Quibblo::Common
