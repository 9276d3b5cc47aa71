#include "games/common/ViewportAnchor.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"

namespace Quibblo::Common {

void ViewportAnchor::Place() {
  const puddle::Camera* camera = puddle::Camera::Main();
  if (camera == nullptr) return;
  const puddle::Vector3 point = camera->ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, 0});
  const puddle::Vector3 now = Owner().Position();
  const puddle::Vector3 wanted{point.x + offset.x, point.y + offset.y, now.z};
  // Only a real move touches the transform: a collider on the object rebuilds when it moves.
  if ((wanted - now).SqrMagnitude() > 1e-10f) Owner().SetPosition(wanted);
}

}  // namespace Quibblo::Common
