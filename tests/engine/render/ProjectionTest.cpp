/*
 * Checks the arithmetic that turns world points into viewport and screen points and back, the
 * scale of a canvas for a screen size, and the rectangle a UI element gets from its anchors. The
 * camera tests start from one reference camera whose numbers come out round, and run conversions
 * in both directions, so an error in one direction cannot hide behind the other.
 */
#include "engine/render/Projection.hpp"

#include <gtest/gtest.h>

#include "engine/ui/RectLayout.hpp"

namespace puddle {
namespace projection_test {

// The reference camera: 1278 × 2048 pixels, 100 pixels per unit, at z = -10.
OrthographicProjection ReferenceCamera() {
  OrthographicProjection p;
  p.position = {0, 0, -10};
  // Half the visible height in units: 2048 / 100 / 2 = 10.24. The half width follows from the
  // aspect ratio: 10.24 * 1278 / 2048 = 6.39.
  p.orthographicSize = 10.24f;
  p.pixelRect = {0, 0, 1278, 2048};
  return p;
}

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(Projection, ConvertsBetweenWorldViewportAndScreen) {
  struct Case {
    Vector3 world, viewport, screen;
  };
  // The z of a viewport or screen point is the distance from the camera at z = -10, so world z 5
  // gives 15. In the last case x = 1 gives 639 + 100 = 739. The way back needs that z to restore
  // the world's.
  const Case cases[] = {
      {{0, 0, 0}, {0.5f, 0.5f, 10}, {639, 1024, 10}},
      {{-6.39f, -10.24f, 0}, {0, 0, 10}, {0, 0, 10}},
      {{6.39f, 10.24f, 5}, {1, 1, 15}, {1278, 2048, 15}},
      {{1, 2, -10}, {0.5f + 1 / 12.78f, 0.5f + 2 / 20.48f, 0}, {739, 1224, 0}},
  };
  OrthographicProjection cam = ReferenceCamera();
  for (const Case& c : cases) {
    ExpectNear(cam.WorldToViewportPoint(c.world), c.viewport);
    ExpectNear(cam.WorldToScreenPoint(c.world), c.screen);
    ExpectNear(cam.ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(cam.ViewportToWorldPoint(c.viewport), c.world);
    ExpectNear(cam.ScreenToViewportPoint(c.screen), c.viewport);
  }
}

TEST(Projection, ViewportRectangleOffsetsScreenPoints) {
  OrthographicProjection cam = ReferenceCamera();
  // Half the size in both directions keeps the aspect ratio, so the same world area shows at 50
  // pixels per unit.
  cam.pixelRect = {100, 50, 639, 1024};  // the lower-left quarter, moved
  ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {100 + 319.5f, 50 + 512, 10});
  ExpectNear(cam.ScreenToWorldPoint({100, 50, 10}), {-6.39f, -10.24f, 0});
  Matrix3x2 m = cam.WorldToScreenMatrix();
  Vector2 p = m.MultiplyPoint({1, 1});
  Vector3 expected = cam.WorldToScreenPoint({1, 1, 0});
  EXPECT_NEAR(p.x, expected.x, 1e-3f);
  EXPECT_NEAR(p.y, expected.y, 1e-3f);
}

TEST(Projection, RayFromScreenPointStartsOnTheNearPlaneAndLooksAhead) {
  OrthographicProjection cam = ReferenceCamera();
  Ray ray = cam.ScreenPointToRay({739, 1224, 0});
  // The screen point's z of 0 does not matter: the ray starts at the near plane, and going on by
  // 10 less that distance reaches world z 0.
  ExpectNear(ray.origin, {1, 2, -10 + cam.nearClipPlane});
  ExpectNear(ray.direction, {0, 0, 1});
  ExpectNear(ray.GetPoint(10 - cam.nearClipPlane), {1, 2, 0});
}

TEST(CanvasScaling, MatchWidthOrHeightInterpolatesInLogSpace) {
  struct Case {
    Vector2 screen;
    float match;
    float expected;
  };
  const Vector2 reference{1278, 2048};
  // Match 0 takes the width ratio and 1 the height ratio. For 2556 x 2048 these are 2 and 1;
  // halfway in log space is the square root of 2, where a plain average would give 1.5.
  const Case cases[] = {
      {{1080, 1920}, 0, 1080.0f / 1278.0f}, {{1080, 1920}, 1, 1920.0f / 2048.0f},  {{1536, 2048}, 1, 1.0f},
      {{1536, 2048}, 0, 1536.0f / 1278.0f}, {{2556, 2048}, 0.5f, std::sqrt(2.0f)}, {{1278, 2048}, 0.3f, 1.0f},
      {{1080, 1920}, 7, 1920.0f / 2048.0f},  // clamped to 1
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ScaleFactorForScreen(c.screen, reference, ScreenMatchMode::MatchWidthOrHeight, c.match), c.expected, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  // The ratios are about 0.845 and 0.9375: Expand takes the smaller, Shrink the larger.
  EXPECT_NEAR(ScaleFactorForScreen({1080, 1920}, reference, ScreenMatchMode::Expand, 0), 1080.0f / 1278.0f, 1e-4f);
  EXPECT_NEAR(ScaleFactorForScreen({1080, 1920}, reference, ScreenMatchMode::Shrink, 0), 1920.0f / 2048.0f, 1e-4f);
  EXPECT_EQ(ScaleFactorForScreen({0, 0}, reference, ScreenMatchMode::MatchWidthOrHeight, 0), 1.0f);
}

TEST(RectLayout, AnchorsPivotAndSizeGiveRectAndPosition) {
  const Rect parent{-639, -1024, 1278, 2048};  // a canvas with its pivot at the centre
  struct Case {
    const char* name;
    RectLayoutInput in;
    Rect rect;
    Vector2 position;
  };
  // The rect is relative to the element's own pivot, the position to the parent's. For the top
  // strip, width is 1278 - 40 = 1238, so x starts at -619; the pivot on its top edge puts y at
  // -100, and the position is 1024 - 10 = 1014.
  const Case cases[] = {
      {"centred fixed size", {{0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {0.5f, 0.5f}}, {-50, -25, 100, 50}, {10, 20}},
      {"stretched full", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}, {-639, -1024, 1278, 2048}, {0, 0}},
      {"top strip with margin", {{0, 1}, {1, 1}, {0, -10}, {-40, 100}, {0.5f, 1}}, {-619, -100, 1238, 100}, {0, 1014}},
      {"bottom-left corner pivot", {{0, 0}, {0, 0}, {5, 5}, {200, 100}, {0, 0}}, {0, 0, 200, 100}, {-634, -1019}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectLayoutResult r = ComputeRectLayout(parent, c.in);
    EXPECT_EQ(r.rect, c.rect);
    EXPECT_EQ(r.localPosition, c.position);
  }
}

}  // namespace projection_test
}  // namespace puddle
