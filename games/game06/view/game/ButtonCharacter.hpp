#pragma once
// A kana button: its ButtonSprite plays the tap sound and the "Tap" animation on a pointer down,
// and the end of that animation ("DispatchTapEnd" on the receiver of the animated object) is the
// button's tap end. The character is a text drawn over the plate.
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/ui/Graphic.hpp"
#include "games/common/ButtonSprite.hpp"
#include "games/common/DispatchReceiver.hpp"
#include "games/game06/view/game/IButtonCharacter.hpp"

namespace Quibblo::Game06::View::Game {

class ButtonCharacter : public puddle::Component, public IButtonCharacter {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game06.View.Game.ButtonCharacter";
  static void Bind(puddle::BinderOf<ButtonCharacter> auto& b) {
    b.Field("index", &ButtonCharacter::index);
    b.Field("animator", &ButtonCharacter::animator);
    b.Field("buttonSprite", &ButtonCharacter::buttonSprite);
    b.Field("text", &ButtonCharacter::text);
    b.Field("animationEventReceiver", &ButtonCharacter::animationEventReceiver);
  }
  struct AnimatorParameter {
    static constexpr const char* ResetTextColor = "ResetTextColor";
    static constexpr const char* Stop = "Stop";
    static constexpr const char* Wait = "Wait";
  };
  // The animation event at the end of the "Tap" clip.
  static constexpr const char* kTapEndEvent = "DispatchTapEnd";

  int Index() const override { return index; }
  bool IsActive() const override;
  void SetActive(bool active) override;
  void SetCharacter(const std::string& characterText) override;
  std::string Character() const { return text ? text->GetText() : std::string(); }
  puddle::Observable<puddle::Unit> WillTapAsObservable() override;
  puddle::Observable<puddle::Unit> DidTapAsObservable() override { return didTapSubject_.AsObservable(); }
  void ResetTextColor() override { SetTrigger(AnimatorParameter::ResetTextColor); }
  void Stop() override { SetTrigger(AnimatorParameter::Stop); }
  void Wait() override { SetTrigger(AnimatorParameter::Wait); }
  // What the tap animation's end event calls (through the receiver).
  void DispatchTapEnd() { didTapSubject_.OnNext(puddle::Unit{}); }

  int index = 0;
  puddle::Ref<puddle::Animator> animator;
  puddle::Ref<Common::ButtonSprite> buttonSprite;
  puddle::Ref<puddle::Text> text;
  puddle::Ref<Common::DispatchReceiver> animationEventReceiver;

 protected:
  void Awake() override;
  void OnDestroy() override { didTapSubject_.OnCompleted(); }

 private:
  void SetTrigger(const char* name);
  puddle::Subject<puddle::Unit> didTapSubject_;
};

}  // namespace Quibblo::Game06::View::Game
