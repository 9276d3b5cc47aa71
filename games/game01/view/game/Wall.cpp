/*
 * Reads the main camera's visible rectangle once at start and hands its corners and size to the
 * shared wall-fitting helper.
 */
#include "games/game01/view/game/Wall.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "games/common/EdgeWalls.hpp"

namespace Quibblo::Game01::View::Game {

void Wall::Start() {
  puddle::Camera* camera = puddle::Camera::Main();
  if (camera == nullptr) {
    puddle::Log::Warning("Wall on '" + Owner().Path() + "': no main camera, the walls keep their layout sizes.");
    return;
  }
  Fit(camera->ViewportToWorldPoint({0, 0, 0}), camera->ViewportToWorldPoint({1, 1, 1}));
}

void Wall::Fit(puddle::Vector3 lower, puddle::Vector3 upper) {
  // The helper takes the colliders by position: top, bottom, right, left. Corners (-8, -5) and (8,
  // 5) give it a width of 16 and a height of 10.
  Common::FitEdgeWalls({boxColliderTop.Get(), boxColliderBottom.Get(), boxColliderRight.Get(), boxColliderLeft.Get()},
                       {lower.x, lower.y}, {upper.x, upper.y}, upper.x - lower.x, upper.y - lower.y, kThickness, kExtraWidth);
}

}  // namespace Quibblo::Game01::View::Game
