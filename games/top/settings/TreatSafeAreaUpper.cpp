/*
 * Shifts the object once, in Start, so a later change of screen size or safe area is not followed.
 */
#include "games/top/settings/TreatSafeAreaUpper.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"

namespace Quibblo::Top {

float TreatSafeAreaUpper::Offset(float screenHeight, float safeHeight) {
  if (screenHeight <= 0) return 0;
  // With 2000 pixels and a safe height of 1900, the offset is 100 * 2048 / 2000 = 102.4 units.
  return (screenHeight - safeHeight) * WIDTH / screenHeight;
}

void TreatSafeAreaUpper::Start() {
  const float offset = Offset(static_cast<float>(puddle::Screen::Height()), puddle::Screen::SafeArea().height);
  puddle::Vector3 p = Owner().LocalPosition();
  p.y -= offset;
  Owner().SetLocalPosition(p);
}

}  // namespace Quibblo::Top
