#include "games/game01/view/game/Wall.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"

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
  const float width = upper.x - lower.x + kExtraWidth;
  const float height = upper.y - lower.y;
  const float half = kThickness / 2;
  if (auto* top = boxColliderTop.Get()) {
    top->SetSize({width, kThickness});
    top->SetOffset({0, upper.y + half});
  }
  if (auto* bottom = boxColliderBottom.Get()) {
    bottom->SetSize({width, kThickness});
    bottom->SetOffset({0, lower.y - half});
  }
  if (auto* right = boxColliderRight.Get()) {
    right->SetSize({kThickness, height});
    right->SetOffset({upper.x + half, 0});
  }
  if (auto* left = boxColliderLeft.Get()) {
    left->SetSize({kThickness, height});
    left->SetOffset({lower.x - half, 0});
  }
}

}  // namespace Quibblo::Game01::View::Game
