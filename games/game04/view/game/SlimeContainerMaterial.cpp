/*
 * Turns the calls on a material slime into actions on its scene object, collider, animator and
 * colour renderer. Only the colour is indispensable: asking for it without a renderer throws,
 * while tap switching and the waiting animation do nothing if their component is not set.
 */
#include "games/game04/view/game/SlimeContainerMaterial.hpp"

#include "engine/core/SceneObject.hpp"
#include "games/common/ComponentLookup.hpp"

namespace Quibblo::Game04::View::Game {

// Fetches or adds the trigger at the first request and keeps it, so later calls use the stored one
// as long as the reference is still valid.
Common::ObservablePointerDownTrigger& SlimeContainerMaterial::PointerDownTrigger() {
  if (!pointerDownTrigger_) pointerDownTrigger_ = Common::GetOrAddComponent<Common::ObservablePointerDownTrigger>(Owner());
  return *pointerDownTrigger_;
}

Common::Slime::SlimeColor SlimeContainerMaterial::Color() const {
  // A colour has to be returned, and a made-up one would spoil the mix, so this throws.
  if (!colorRenderer)
    throw puddle::InvalidOperationException("The material slime '" + Owner().Path() + "' has no colour renderer.");
  return colorRenderer->Color();
}

puddle::Vector3 SlimeContainerMaterial::Position() const { return Owner().Position(); }
void SlimeContainerMaterial::SetPosition(puddle::Vector3 position) { Owner().SetPosition(position); }
puddle::Vector3 SlimeContainerMaterial::Rotation() const { return Owner().EulerAngles(); }
void SlimeContainerMaterial::SetRotation(puddle::Vector3 rotation) { Owner().SetEulerAngles(rotation); }
void SlimeContainerMaterial::SetActive(bool active) { Owner().SetActive(active); }

void SlimeContainerMaterial::SetTapActive(bool active) {
  if (collider) collider->SetEnabled(active);
}

void SlimeContainerMaterial::StartWaiting() {
  if (slimeAnimator) slimeAnimator->SetTrigger(AnimatorParameter::Wait);
}

puddle::Observable<puddle::Unit> SlimeContainerMaterial::WillTapAsObservable() {
  return PointerDownTrigger().OnPointerDownAsObservable();
}

}  // namespace Quibblo::Game04::View::Game
