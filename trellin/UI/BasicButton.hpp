#pragma once
// The button of every screen. It reacts to the pointer down (the finger touching, not a click), plays
// its tap animation and sound, may block input while its effect runs, and tells two moments: will-tap
// at once, and tap when the tap effect is over (or the next press came first).
#include <memory>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Enum.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace Quibblo::Trellin::UI {

class BasicButton : public puddle::Component, public puddle::IPointerDownHandler {
 public:
  static constexpr const char* kTypeName = "Quibblo.Trellin.UI.BasicButton";
  static void Bind(puddle::Binder<BasicButton>& b);

  PUDDLE_NESTED_ENUM(EventPrevention, NoPrevention = 0, PreventSelf = 1, PreventGlobal = 2, PreventSelfUntilEffectCompleted = 3,
                     PreventGlobalUntilEffectCompleted = 4)

  struct AnimatorParameter {
    static constexpr const char* Highlighting = "Highlighting";
    static constexpr const char* Present = "Present";
    static constexpr const char* Dismiss = "Dismiss";
    static constexpr const char* Tap = "Tap";
  };
  struct StateName {
    static constexpr const char* Present = "Present";
    static constexpr const char* Dismiss = "Dismiss";
  };

  // Set in the layout.
  puddle::Ref<puddle::Animator> animator;
  puddle::Ref<puddle::AudioSource> audioSource;
  puddle::Ref<puddle::CanvasGroup> canvasGroup;
  puddle::Ref<puddle::AudioClip> audioClipTap;
  bool highlighting = false;
  EventPrevention eventPrevention = EventPrevention::NoPrevention;

  // Each accepted press, at once.
  puddle::Observable<puddle::Unit> WillTapAsObservable() const { return onPointerDownSubject_.AsObservable(); }
  // One item per accepted press, when its tap effect completed or the next press came, whichever was
  // first; at most one item per frame.
  puddle::Observable<puddle::Unit> OnTapAsObservable() const { return tapSubject_.AsObservable(); }
  // Each exit of the tap animation's state machine.
  puddle::Observable<puddle::Unit> OnTapEffectCompleteAsObservable() const { return tapEffectComplete_.AsObservable(); }

  void Present();
  void Dismiss();
  // Presses the button from code, with the same check as a pointer down.
  void ForceFire();

  bool Highlighting() const { return highlighting; }
  void SetHighlighting(bool value);

  // Whether a press would be accepted now: the button's group and the groups around it are interactable.
  bool IsAcceptingPresses() const;

  void OnPointerDown(puddle::PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Accept();
  void Initialize();
  void SubscribePrevention();
  void SetInteractable(bool value);
  void EmitTap();

  bool initialized_ = false;
  bool tapPending_ = false;
  long long lastTapFrame_ = -1;
  puddle::Subject<puddle::Unit> onPointerDownSubject_;
  puddle::Subject<puddle::Unit> tapSubject_;
  puddle::Subject<puddle::Unit> tapEffectComplete_;
};

}  // namespace Quibblo::Trellin::UI
