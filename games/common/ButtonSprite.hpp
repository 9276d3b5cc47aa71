/*
 * Component that joins a pointer stream to tap feedback and to an animation-end stream. Awake
 * makes the button react by itself; callers only subscribe, before the tap through
 * WillTapAsObservable or after its animation through DidTapAsObservable.
 */
#pragma once
// A tappable sprite: a pointer down plays the tap sound and fires the "Tap" trigger; DidTap tells
// when the "Tap" animation is over. Repeated taps are not held back.
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/common/ObservableAnimationFinishTrigger.hpp"
#include "games/common/ObservablePointerDownTrigger.hpp"

namespace Quibblo::Common {

class ButtonSprite : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Common.ButtonSprite";
  // These strings are the field names used by scene content, so renaming one breaks scenes that
  // set it.
  static void Bind(puddle::BinderOf<ButtonSprite> auto& b) {
    b.Field("animator", &ButtonSprite::animator);
    b.Field("audioClipTap", &ButtonSprite::audioClipTap);
    b.Field("audioSource", &ButtonSprite::audioSource);
  }
  struct AnimatorParameter {
    static constexpr const char* Tap = "Tap";
  };
  // Same text as the parameter above but a separate name: HandleTap sets the parameter,
  // DidTapAsObservable waits for the state.
  struct AnimatorState {
    static constexpr const char* Tap = "Tap";
  };

  puddle::Ref<puddle::Animator> Animator() const { return animator; }
  puddle::Ref<puddle::AudioClip> AudioClipTap() const { return audioClipTap; }
  puddle::Ref<puddle::AudioSource> AudioSource() const { return audioSource; }
  puddle::Ref<ObservableAnimationFinishTrigger> AnimationFinishTrigger();

  puddle::Observable<puddle::Unit> WillTapAsObservable();
  // Also fires when the state is left early. Throws if no animator is found.
  puddle::Observable<puddle::Unit> DidTapAsObservable() { return DidAnimationAsObservable(AnimatorState::Tap); }
  puddle::Observable<puddle::Unit> DidAnimationAsObservable(const std::string& state);
  void HandleTap();

  // HandleTap skips whatever is unset here; sound needs both clip and source.
  puddle::Ref<puddle::Animator> animator;
  puddle::Ref<puddle::AudioClip> audioClipTap;
  puddle::Ref<puddle::AudioSource> audioSource;

 protected:
  void Awake() override;

 private:
  puddle::Ref<ObservableAnimationFinishTrigger> animationFinishTrigger_;
  puddle::Ref<ObservablePointerDownTrigger> pointerDown_;
};

}  // namespace Quibblo::Common
