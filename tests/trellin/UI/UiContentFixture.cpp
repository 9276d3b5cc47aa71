/*
 * Builds in code the camera, event system and canvas with raycaster that carry an injected finger
 * to a graphic, and returns the canvas so that a test can put its content under it.
 */
#include "tests/trellin/UI/UiContentFixture.hpp"

#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Raycasters.hpp"

namespace Quibblo::Trellin::UI::testing {

puddle::Ref<puddle::SceneObject> UiContentFixture::MakeCanvasScene() {
  auto camera = puddle::SceneObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->SetPosition({0, 0, -10});
  // Half the reference height at 100 pixels per unit: 2048 / 2 / 100 = 10.24.
  camera->AddComponent<puddle::Camera>()->orthographicSize = 10.24f;
  puddle::SceneObject::Create("EventSystem")->AddComponent<puddle::EventSystem>();
  auto canvasObject = puddle::SceneObject::Create("Canvas");
  canvasObject->AddComponent<puddle::Canvas>();
  auto* scaler = canvasObject->AddComponent<puddle::CanvasScaler>();
  scaler->uiScaleMode = puddle::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1278, 2048};
  // 1 keeps the canvas height at 2048 whatever the screen; on a 1278 × 2048 screen the scale is
  // exactly 1.
  scaler->matchWidthOrHeight = 1;
  canvasObject->AddComponent<puddle::GraphicRaycaster>();
  return canvasObject;
}

}  // namespace Quibblo::Trellin::UI::testing
