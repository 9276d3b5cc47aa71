#include <gtest/gtest.h>

#include "engine/ui/UiTypes.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace puddle {
namespace canvas_scaler_test {

using uitest::UiScene;

TEST(CanvasScaler, MatchValueDecidesWhichReferenceSideTheCanvasKeeps) {
  struct Case {
    int w, h;
    float match;
    Vector2 canvasSize;
  };
  const Case cases[] = {
      {1080, 1920, 0, {1278, 1920 * 1278.0f / 1080}},  // a narrow phone keeps the width
      {1536, 2048, 1, {1536, 2048}},                   // a tablet keeps the height
      {1278, 2048, 0.5f, {1278, 2048}},
      {2556, 2048, 0.5f, {2556 / std::sqrt(2.0f), 2048 / std::sqrt(2.0f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    UiScene s;
    Screen::SetSize(c.w, c.h);
    auto* scaler = s.canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1278, 2048};
    scaler->matchWidthOrHeight = c.match;
    scaler->Handle();
    Vector2 size = s.canvasObject->GetComponent<RectTransform>()->Size();
    EXPECT_NEAR(size.x, c.canvasSize.x, 0.05f);
    EXPECT_NEAR(size.y, c.canvasSize.y, 0.05f);
    // The overlay canvas spans the screen exactly.
    Vector3 corners[4];
    s.canvasObject->GetComponent<RectTransform>()->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 0, 0.05f);
    EXPECT_NEAR(corners[2].y, c.h, 0.05f);
  }
}

TEST(CanvasScaler, HandleAppliesNewSettingsAtOnceAndLaysTheTreeOut) {
  UiScene s;
  Screen::SetSize(1080, 1920);
  auto* scaler = s.canvasObject->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1278, 2048};
  scaler->matchWidthOrHeight = 1;
  scaler->Handle();
  Ref<SceneObject> bar = s.Element("TopBar", {0, 0}, {0, 100});
  auto* rt = bar->GetComponent<RectTransform>();
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  scaler->matchWidthOrHeight = 0;
  scaler->Handle();
  // Without a frame in between: the canvas and the bar already have the new width.
  EXPECT_NEAR(s.canvasObject->GetComponent<RectTransform>()->Size().y, 1920 * 1278.0f / 1080, 0.05f);
  EXPECT_NEAR(rt->Size().x, 1278, 0.05f);
  // The camera can be sized from the canvas height at once (how screens are fitted).
  s.camera->orthographicSize = s.canvasObject->GetComponent<RectTransform>()->Size().y * 0.5f / scaler->referencePixelsPerUnit;
  EXPECT_NEAR(s.camera->orthographicSize, 11.36f, 0.01f);
}

TEST(Canvas, CameraCanvasSitsInFrontOfItsCameraAndFillsItsView) {
  UiScene s;
  s.canvas->renderMode = RenderMode::ScreenSpaceCamera;
  s.canvas->worldCamera = Ref<Camera>(s.camera);
  s.canvas->planeDistance = 5;
  Canvas::ForceUpdateCanvases();
  Vector3 corners[4];
  s.canvasObject->GetComponent<RectTransform>()->GetWorldCorners(corners);
  // The camera shows 10 units up and down, 5 left and right, on the plane 5 in front of it.
  EXPECT_NEAR(corners[0].x, -5, 1e-3f);
  EXPECT_NEAR(corners[0].y, -10, 1e-3f);
  EXPECT_NEAR(corners[2].x, 5, 1e-3f);
  EXPECT_NEAR(corners[2].y, 10, 1e-3f);
  EXPECT_NEAR(s.canvasObject->Position().z, -5, 1e-3f);
  // Pointers still find its elements at the matching screen pixels.
  s.Element("Middle", {0, 0}, {100, 100});
  EXPECT_EQ(s.Hit({0, 0}), "Middle");
  EXPECT_EQ(s.Hit({60, 0}), "(nothing)");
}

TEST(ScreenPointOf, UiElementsUseTheirCanvasAndOtherObjectsTheMainCamera) {
  UiScene s;
  Ref<SceneObject> button = s.Element("Button", {120, -300}, {100, 100});
  std::optional<Vector2> p = ScreenPointOf(button);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->x, 620, 1e-3f);
  EXPECT_NEAR(p->y, 700, 1e-3f);
  Ref<SceneObject> slime = SceneObject::Create("Slime");
  slime->SetPosition({2, -3, 0});
  p = ScreenPointOf(slime);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->x, 700, 1e-3f);
  EXPECT_NEAR(p->y, 700, 1e-3f);
  slime->SetPosition({20, 0, 0});  // off the screen
  EXPECT_FALSE(ScreenPointOf(slime));
  s.camera->Owner().SetActive(false);
  slime->SetPosition({0, 0, 0});
  EXPECT_FALSE(ScreenPointOf(slime));
}

TEST(RectTransform, MovingTheObjectByCodeShiftsTheAnchoredPosition) {
  UiScene s;
  Ref<SceneObject> label = s.Element("Label", {10, 20}, {50, 50});
  Vector3 p = label->LocalPosition();
  label->SetLocalPosition({p.x, p.y - 30, 0});
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(label->GetComponent<RectTransform>()->anchoredPosition, (Vector2{10, -10}));
  EXPECT_NEAR(label->LocalPosition().y, -10, 1e-4f);
}

}  // namespace canvas_scaler_test
}  // namespace puddle
