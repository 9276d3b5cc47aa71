/*
 * Asks which object lies under a point when several overlap, for canvas graphics and for 2D
 * colliders. Most checks go through UiScene::Hit, which takes a point relative to the screen
 * centre, runs EventSystem::RaycastAll and names the first result, so they test the sorting as
 * well as the hit itself. The scenes are changed in place between checks, and where a layout or
 * canvas setting changes, the canvases are updated by hand before the next query.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/SortingLayers.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace puddle {
namespace raycast_test {

using uitest::UiScene;

// Two overlapping elements: "Back" first in the hierarchy, "Front" drawn over it.
TEST(GraphicRaycast, TopmostHitFirstWithGroupsAndInactiveObjectsRespected) {
  struct Case {
    const char* name;
    // Alters the finished scene before the checks. The holder is the front element's parent, so a
    // group put on it affects "Front" and not "Back".
    std::function<void(UiScene&, SceneObject& back, SceneObject& front, SceneObject& holder)> setup;
    const char* expected;
  };
  const Case cases[] = {
      {"front is on top", [](UiScene&, SceneObject&, SceneObject&, SceneObject&) {}, "Front"},
      {"inactive front is skipped", [](UiScene&, SceneObject&, SceneObject& f, SceneObject&) { f.SetActive(false); }, "Back"},
      {"disabled image is skipped",
       [](UiScene&, SceneObject&, SceneObject& f, SceneObject&) { f.GetComponent<Image>()->SetEnabled(false); }, "Back"},
      {"not a raycast target",
       [](UiScene&, SceneObject&, SceneObject& f, SceneObject&) { f.GetComponent<Image>()->raycastTarget = false; }, "Back"},
      {"group that lets pointers through",
       [](UiScene&, SceneObject&, SceneObject&, SceneObject& h) { h.AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       "Back"},
      {"group that blocks",
       [](UiScene&, SceneObject&, SceneObject&, SceneObject& h) { h.AddComponent<CanvasGroup>()->blocksRaycasts = true; },
       "Front"},
      {"inner group ignores its non-blocking parent",
       [](UiScene&, SceneObject&, SceneObject& f, SceneObject& h) {
         h.AddComponent<CanvasGroup>()->blocksRaycasts = false;
         // The holder's group alone would let the pointer through to "Back"; the front's own group
         // cuts that off and blocks by itself.
         f.AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       "Front"},
      {"disabled group has no say",
       [](UiScene&, SceneObject&, SceneObject&, SceneObject& h) {
         // The same setting as the group that lets pointers through, but switched off, so "Front"
         // is hit again.
         auto* g = h.AddComponent<CanvasGroup>();
         g->blocksRaycasts = false;
         g->SetEnabled(false);
       },
       "Front"},
      {"transparent group still catches pointers",
       [](UiScene&, SceneObject&, SceneObject&, SceneObject& h) { h.AddComponent<CanvasGroup>()->alpha = 0; }, "Front"},
      {"front moved to the first sibling", [](UiScene&, SceneObject&, SceneObject&, SceneObject& h) { h.SetAsFirstSibling(); },
       "Back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene s;
    Ref<SceneObject> back = s.Element("Back", {0, 0}, {400, 400});
    Ref<SceneObject> holder = s.Element("Holder", {0, 0}, {10, 10}, {}, false);
    // Centred 50 to the right of the holder, it covers x from -50 to 150, while "Back" covers -200
    // to 200. So x = 50 lies on both, -150 on "Back" alone and 300 on neither.
    Ref<SceneObject> front = s.Element("Front", {50, 0}, {200, 200}, holder);
    c.setup(s, *back, *front, *holder);
    EXPECT_EQ(s.Hit({50, 0}), c.expected);
    EXPECT_EQ(s.Hit({-150, 0}), "Back");  // outside the front element
    EXPECT_EQ(s.Hit({300, 0}), "(nothing)");
  }
}

TEST(GraphicRaycast, RectangleFollowsAnchorsPivotAndCanvasScale) {
  UiScene s;
  auto* scaler = s.canvasObject->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {500, 1000};  // the 1000 × 2000 screen doubles everything
  // No frame is stepped in this test, so the scale is applied directly. Width and height both give
  // 2 (1000 / 500 and 2000 / 1000).
  scaler->Handle();
  Ref<SceneObject> corner = s.Element("Corner", {10, 10}, {100, 50});
  auto* rt = corner->GetComponent<RectTransform>();
  // With anchors and pivot at the lower left, the position (10, 10) is the element's own corner,
  // measured from the canvas corner.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  // Element updated the layout before the anchors and pivot changed, so it has to be worked out
  // again.
  Canvas::ForceUpdateCanvases();
  // Canvas units (10..110, 10..60) are screen pixels (20..220, 20..120).
  PointerEventData data;
  std::vector<RaycastResult> hits;
  for (auto [x, y, hit] :
       {std::tuple{25.0f, 25.0f, true}, {215.0f, 115.0f, true}, {15.0f, 25.0f, false}, {100.0f, 125.0f, false}}) {
    // These are raw screen pixels; Hit would add the offset of the screen centre.
    data.position = {x, y};
    // The vector is reused, so the misses after two hits also show that old results are cleared.
    EventSystem::Current()->RaycastAll(data, hits);
    EXPECT_EQ(!hits.empty(), hit) << x << ", " << y;
  }
}

TEST(GraphicRaycast, OverlaysSortByCanvasOrderAndCoverCameraCanvases) {
  UiScene s;
  s.Element("Base", {0, 0}, {400, 400});
  // Created without a parent, so its canvas is a second root beside the scene's own and the two
  // compete by sorting order.
  Ref<SceneObject> other = SceneObject::Create("Other");
  auto* otherCanvas = other->AddComponent<Canvas>();
  other->AddComponent<GraphicRaycaster>();
  s.Element("High", {0, 0}, {100, 100}, other);
  otherCanvas->sortingOrder = 5;
  EXPECT_EQ(s.Hit({0, 0}), "High");
  otherCanvas->sortingOrder = -5;
  EXPECT_EQ(s.Hit({0, 0}), "Base");
  // A canvas drawn by the camera lies below every overlay, whatever its order.
  otherCanvas->renderMode = RenderMode::ScreenSpaceCamera;
  otherCanvas->worldCamera = Ref<Camera>(s.camera);
  otherCanvas->sortingOrder = 100;
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(s.Hit({0, 0}), "Base");
  // With the overlay gone the same point finds "High", which shows that it could be hit all along
  // and was only sorted lower.
  s.canvasObject->SetActive(false);
  EXPECT_EQ(s.Hit({0, 0}), "High");
}

TEST(Physics2DRaycast, CollidersUnderThePointerSortLikeTheirSprites) {
  // Layers are listed from the lowest to the highest.
  SortingLayers::Define({"Back", "Default", "Front"});
  UiScene s;
  s.canvasObject->SetActive(false);
  s.camera->Owner().AddComponent<Physics2DRaycaster>();
  // A circle of radius 1, thus 100 pixels on screen, with a sprite that has the given layer and
  // order. The collider is what gets hit; the sprite decides the sorting.
  auto slime = [&](const std::string& name, Vector2 at, const char* layer, int order) {
    Ref<SceneObject> o = SceneObject::Create(name);
    o->SetPosition({at.x, at.y, 0});
    o->AddComponent<CircleCollider2D>()->SetRadius(1);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return o;
  };
  slime("Low", {0, 0}, "Default", 3);
  Ref<SceneObject> high = slime("High", {0.5f, 0}, "Default", 7);
  // All three circles contain x = 0. The layer is compared before the order, so this one loses in
  // spite of its 50, and "High" beats "Low" by 7 to 3.
  slime("Behind", {-0.5f, 0}, "Back", 50);
  s.Frames(1);
  // World (0, 0) is the screen centre; 100 pixels per unit.
  EXPECT_EQ(s.Hit({0, 0}), "High");
  EXPECT_EQ(s.Hit({-130, 0}), "Behind");  // only the back-layer slime reaches x = -1.3
  high->SetActive(false);
  s.Frames(1);
  EXPECT_EQ(s.Hit({0, 0}), "Low");
  // The layer list is set through a static call and does not belong to the scene, so it is put
  // back for the tests that follow.
  SortingLayers::Define({"Default"});
}

}  // namespace raycast_test
}  // namespace puddle
