#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "games/common/ViewportAnchor.hpp"

namespace Quibblo::Common {
namespace {

// An object anchored one unit in from the upper right corner follows the corner when the screen or
// the camera changes, and keeps its depth.
TEST(ViewportAnchorTest, TheObjectStaysAtItsPointOfTheViewOnEveryScreen) {
  puddle::Screen::SetSize(1278, 2048);
  puddle::Engine engine;
  engine.SetActiveScene(&engine.CreateScene("Test"));
  auto cameraObject = puddle::SceneObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<puddle::Camera>();
  camera->SetOrthographicSize(10.24f);
  auto guard = puddle::SceneObject::Create("Guard");
  guard->SetPosition({0, 0, 2});
  auto* anchor = guard->AddComponent<ViewportAnchor>();
  anchor->viewportPoint = {1, 1};
  anchor->offset = {-1, -1};
  engine.StepFrames(1);
  EXPECT_NEAR(guard->Position().x, 6.39f - 1, 1e-4f);
  EXPECT_NEAR(guard->Position().y, 10.24f - 1, 1e-4f);
  EXPECT_FLOAT_EQ(guard->Position().z, 2);

  puddle::Screen::SetSize(1080, 2340);  // a tall phone: the same height, a narrower view
  engine.StepFrames(1);
  EXPECT_NEAR(guard->Position().x, 10.24f * 1080 / 2340 - 1, 1e-3f);
  EXPECT_NEAR(guard->Position().y, 10.24f - 1, 1e-4f);

  camera->SetOrthographicSize(13.85f);  // a camera fitted to keep the reference width
  engine.StepFrames(1);
  EXPECT_NEAR(guard->Position().y, 13.85f - 1, 1e-4f);
  puddle::Screen::SetSize(1278, 2048);
}

}  // namespace
}  // namespace Quibblo::Common
