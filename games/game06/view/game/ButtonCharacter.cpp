/*
 * Connects a kana button to its parts. Pointer downs come straight from the button sprite, tap
 * ends come from the animation's end event, and texts and triggers go to the bound text and
 * animator. Of these parts only the sprite is demanded when used; calls to the others do nothing
 * while they are unset.
 */
#include "games/game06/view/game/ButtonCharacter.hpp"

#include "engine/core/SceneObject.hpp"

namespace Quibblo::Game06::View::Game {

void ButtonCharacter::Awake() {
  // The handler holds a bare this, so AddTo ties the subscription to the component's lifetime.
  if (auto* receiver = animationEventReceiver.Get())
    receiver->DidReceiveAsObservable(kTapEndEvent).Subscribe([this](const puddle::Unit&) { DispatchTapEnd(); }).AddTo(*this);
}

bool ButtonCharacter::IsActive() const { return Owner().ActiveSelf(); }
void ButtonCharacter::SetActive(bool active) { Owner().SetActive(active); }

void ButtonCharacter::SetCharacter(const std::string& characterText) {
  if (text) text->SetText(characterText);
}

puddle::Observable<puddle::Unit> ButtonCharacter::WillTapAsObservable() {
  if (!buttonSprite) throw puddle::InvalidOperationException("The kana button '" + Owner().Path() + "' has no buttonSprite set.");
  return buttonSprite->WillTapAsObservable();
}

void ButtonCharacter::SetTrigger(const char* name) {
  if (animator) animator->SetTrigger(name);
}

}  // namespace Quibblo::Game06::View::Game
