/*
 * Converts the touches that began this frame into world points, after checking that the shell is
 * not holding the screen. The cheap touch count is tested first, so frames without touches skip
 * the tag search and the camera.
 */
#include "games/top/RawTouches.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "games/top/SceneManager.hpp"

namespace Quibblo::Top {

bool RawTouchesAccepted() {
  // With no scene manager, the tag search below decides alone.
  if (puddle::Ref<SceneManager> manager = SceneManager::Instance()) {
    if (manager->menuStatus == SceneManager::MenuStatus::Open) return false;
    if (manager->curtainStatus == SceneManager::CurtainStatus::Open) return false;
  }
  // The panel a tap opened this frame, before the scene manager's monitor has seen it.
  return puddle::Engine::Current().FindWithTag(SceneManager::kMenuCanvasTag) == nullptr;
}

std::vector<RawTouch> RawTouchesBeganThisFrame() {
  std::vector<RawTouch> out;
  if (puddle::Input::TouchCount() == 0 || !RawTouchesAccepted()) return out;
  const puddle::Camera* camera = puddle::Camera::Main();
  if (camera == nullptr) return out;
  for (const puddle::Touch& touch : puddle::Input::Touches()) {
    // Held, moving and lifted fingers are skipped, so a finger held for many frames counts once.
    if (touch.phase != puddle::TouchPhase::Began) continue;
    const puddle::Vector3 world = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    out.push_back({touch.fingerId, touch.position, {world.x, world.y}});
  }
  return out;
}

}  // namespace Quibblo::Top
