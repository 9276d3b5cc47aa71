/*
 * Checks the arithmetic that turns a progress ratio into a marker position, then the components
 * that apply a reported ratio to a marker and to a filled image.
 */
#include "trellin/UI/Internal/Gauge/ProgressGauges.hpp"

#include "tests/trellin/UI/UiContentFixture.hpp"

namespace Quibblo::Trellin::UI::Internal::Gauge {
namespace {

// The ratio is multiplied by the parent's size along the direction, with Left and Down negative:
// Left at 0.5 of 400 gives x = -200 and keeps y = 9. The starting point 7, 9 matches no computed
// result, so a coordinate that was kept can be told from one that was calculated.
TEST(ProgressAnchoredPositionTest, MovesAlongItsDirectionKeepingTheOtherCoordinate) {
  const puddle::Vector2 parent{400, 100}, current{7, 9};
  struct Case {
    MoveDirection direction;
    float ratio;
    puddle::Vector2 expected;
  };
  const Case cases[] = {
      {MoveDirection::Up, 0.5f, {7, 50}},      {MoveDirection::Down, 0.5f, {7, -50}}, {MoveDirection::Left, 0.5f, {-200, 9}},
      {MoveDirection::Right, 0.25f, {100, 9}}, {MoveDirection::Right, 0.0f, {0, 9}},  {MoveDirection::Up, 1.0f, {7, 100}},
  };
  for (const auto& c : cases) {
    auto p = ProgressAnchoredPosition::CalculateAnchoredPosition(c.direction, parent, c.ratio, current);
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << puddle::EnumName(c.direction);
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << puddle::EnumName(c.direction);
  }
  // 7 is no member of the enum; such a value must throw and not leave the marker where it was.
  EXPECT_THROW(ProgressAnchoredPosition::CalculateAnchoredPosition(static_cast<MoveDirection>(7), parent, 0.5f, current),
               puddle::ArgumentOutOfRangeException);
}

class GaugeSceneTest : public testing::UiContentFixture {};

TEST_F(GaugeSceneTest, ReportsMoveTheMarkerInItsParentAndFillTheBar) {
  auto canvas = MakeCanvasScene();
  auto bar = puddle::SceneObject::Create("Bar", canvas);
  bar->AddComponent<puddle::RectTransform>()->sizeDelta = {400, 40};
  // The marker is a child of the bar, whose width of 400 is the length it travels: half of it to
  // the left is -200.
  auto marker = puddle::SceneObject::Create("Marker", bar);
  auto* markerRect = marker->AddComponent<puddle::RectTransform>();
  markerRect->anchoredPosition = {3, 5};
  auto* gauge = marker->AddComponent<ProgressAnchoredPosition>();
  gauge->moveDirection = MoveDirection::Left;
  auto* image = bar->AddComponent<puddle::Image>();
  image->SetType(puddle::ImageType::Filled);
  auto* fill = bar->AddComponent<ProgressFillAmount>();
  fill->image = image;
  Frames(1);

  gauge->Report(0.5f);
  EXPECT_FLOAT_EQ(markerRect->AnchoredPosition().x, -200);
  EXPECT_FLOAT_EQ(markerRect->AnchoredPosition().y, 5);
  fill->Report(0.3f);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.3f);
}

}  // namespace
}  // namespace Quibblo::Trellin::UI::Internal::Gauge
