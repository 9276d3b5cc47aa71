/*
 * Moves the light, lists what lies under its drag collider and turns pointer positions into world
 * points for the three drag streams.
 */
#include "games/game08/view/game/LightMask.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsTypes2D.hpp"
#include "engine/render/Camera.hpp"

namespace Quibblo::Game08::View::Game {

void LightMask::SetPosition(puddle::Vector3 position) { Owner().SetPosition(position); }

std::vector<puddle::Ref<puddle::Collider2D>> LightMask::OverlapColliders() const {
  // The query writes into these ten empty slots, and the resize then cuts the list to the hits:
  // three overlaps leave three entries.
  std::vector<puddle::Ref<puddle::Collider2D>> results(kMaxOverlaps);
  if (!dragCollider) return {};
  const int count = dragCollider->OverlapCollider(puddle::ContactFilter2D{}, std::span(results));
  results.resize(static_cast<size_t>(count));
  return results;
}

puddle::Vector3 LightMask::WorldPointOf(const puddle::PointerEventData& eventData) const {
  const puddle::Vector3 light = Owner().Position();
  const puddle::Camera* camera = puddle::Camera::Main();
  if (camera == nullptr) return {eventData.position.x, eventData.position.y, light.z};
  // ScreenToWorldPoint needs the distance from the camera: a camera at z -10 and a light at z 0
  // give 10.
  const float depth = light.z - camera->Owner().Position().z;
  puddle::Vector3 world = camera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, depth});
  world.z = light.z;
  return world;
}

// Completes the drag streams so that their subscribers end with the light.
void LightMask::OnDestroy() {
  onBeginDrag_.OnCompleted();
  onDrag_.OnCompleted();
  onEndDrag_.OnCompleted();
}

}  // namespace Quibblo::Game08::View::Game
