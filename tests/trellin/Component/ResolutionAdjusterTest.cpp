/*
 * Checks that the adjuster fits a canvas and a camera to the screen one time and then switches
 * itself off. A case sets the screen size, builds a camera and a canvas, steps the engine, and
 * reads the scaler, the canvas height and the camera's size. Without a camera the component stays
 * enabled and tries again on a later frame. The screen size is shared static state, so it has to
 * be set before the canvas wakes.
 */
#include "trellin/Component/ResolutionAdjuster.hpp"

#include <gtest/gtest.h>

#include "../TrellinTestSupport.hpp"
#include "engine/core/Input.hpp"

namespace trellin_test {
namespace {

using puddle::Ref;
using puddle::SceneObject;
using Quibblo::Trellin::ResolutionAdjuster;

class ResolutionAdjusterTest : public FrameworkTest {
 protected:
  ResolutionAdjusterTest() { engine.CreateScene("T"); }
  // The screen size is not part of the fixture, so it goes back to the reference size for whatever
  // runs next.
  ~ResolutionAdjusterTest() override { puddle::Screen::SetSize(1278, 2048); }
  void Build() {
    auto cameraObject = SceneObject::Create("Main Camera");
    camera = cameraObject->AddComponent<puddle::Camera>();
    // Created inactive so that the scaler's mode is set before the adjuster wakes; the fit happens
    // inside SetActive(true).
    auto canvasObject = SceneObject::CreateInactive("Canvas");
    rect = canvasObject->AddComponent<puddle::RectTransform>();
    canvasObject->AddComponent<puddle::Canvas>();
    scaler = canvasObject->AddComponent<puddle::CanvasScaler>();
    scaler->SetUiScaleMode(puddle::ScaleMode::ScaleWithScreenSize);
    adjuster = canvasObject->AddComponent<ResolutionAdjuster>();
    canvasObject->SetActive(true);
  }
  Ref<puddle::Camera> camera;
  Ref<puddle::RectTransform> rect;
  Ref<puddle::CanvasScaler> scaler;
  Ref<ResolutionAdjuster> adjuster;
};

TEST_F(ResolutionAdjusterTest, FitsOnceKeepingWidthOnPhonesAndHeightOnTablets) {
  struct Case {
    int width, height;
    float match;
  };
  // The match follows the aspect: 1080/1920 = 0.5625 is narrower than the reference 1278/2048 =
  // 0.624 and keeps the width (0), 0.75 is wider and keeps the height (1), and an equal aspect
  // counts as height.
  for (const Case& c : std::vector<Case>{{1080, 1920, 0}, {1536, 2048, 1}, {1278, 2048, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine.UnloadAllScenesExceptPersistent();
    engine.CreateScene("T");
    puddle::Screen::SetSize(c.width, c.height);
    Build();
    // Fitted when it wakes, before the first frame is drawn or any first-frame code reads the camera.
    EXPECT_FALSE(adjuster->Enabled());
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(scaler->MatchWidthOrHeight(), c.match);
    EXPECT_EQ(scaler->ReferenceResolution().x, 1278);
    EXPECT_EQ(scaler->ReferenceResolution().y, 2048);
    // Half the canvas height, at 100 canvas units per world unit: 2048 gives 10.24, the phone's
    // 2272 gives 11.36.
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), rect->GetRect().height * 0.5f / 100);
    if (c.match == 1) {
      EXPECT_NEAR(rect->GetRect().height, 2048, 0.5);
    } else {
      EXPECT_NEAR(rect->GetRect().height, 1920.0f * 1278 / 1080, 0.5);
    }
    EXPECT_FALSE(adjuster->Enabled());
  }
  // A later screen change is not followed.
  float fitted = camera->OrthographicSize();
  puddle::Screen::SetSize(2048, 1536);
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(camera->OrthographicSize(), fitted);
}

TEST_F(ResolutionAdjusterTest, WaitsForACamera) {
  auto canvasObject = SceneObject::Create("Canvas");
  canvasObject->AddComponent<puddle::RectTransform>();
  canvasObject->AddComponent<puddle::Canvas>();
  canvasObject->AddComponent<puddle::CanvasScaler>();
  auto* a = canvasObject->AddComponent<ResolutionAdjuster>();
  engine.Step(1.0f / 60.0f);
  EXPECT_TRUE(a->Enabled());
  SceneObject::Create("Camera")->AddComponent<puddle::Camera>();
  engine.Step(1.0f / 60.0f);
  EXPECT_FALSE(a->Enabled());
}

}  // namespace
}  // namespace trellin_test
