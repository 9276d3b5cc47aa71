/*
 * Turns a reported progress value into something visible, either by moving a rectangle along one
 * axis of its parent's size or by setting an image's fill amount. The moving gauge looks up its
 * rectangles once in Awake, and Report then computes and sets the position from them.
 */
#include "trellin/UI/Internal/Gauge/ProgressGauges.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Exception.hpp"
#include "engine/core/SceneObject.hpp"

namespace Quibblo::Trellin::UI::Internal::Gauge {

void ProgressAnchoredPosition::Bind(puddle::Binder<ProgressAnchoredPosition>& b) {
  b.Field("moveDirection", &ProgressAnchoredPosition::moveDirection);
}

void ProgressAnchoredPosition::Awake() {
  targetRect_ = Owner().GetComponent<puddle::RectTransform>();
  // The nearest rectangle at or above the parent.
  if (auto* parent = Owner().Parent()) parentRect_ = parent->GetComponentInParent<puddle::RectTransform>(true);
}

puddle::Vector2 ProgressAnchoredPosition::CalculateAnchoredPosition(MoveDirection direction, puddle::Vector2 parentSize,
                                                                    float ratio, puddle::Vector2 current) {
  switch (direction) {
    // Only the sign and the axis differ between the cases: a parent 400 high at ratio 0.25 gives y
    // = 100 for Up and -100 for Down, with x kept.
    case MoveDirection::Up: return {current.x, parentSize.y * ratio};
    case MoveDirection::Down: return {current.x, -parentSize.y * ratio};
    case MoveDirection::Left: return {-parentSize.x * ratio, current.y};
    case MoveDirection::Right: return {parentSize.x * ratio, current.y};
  }
  // Reached only by a number that is none of the four directions.
  throw puddle::ArgumentOutOfRangeException("moveDirection");
}

puddle::Vector2 ProgressAnchoredPosition::CalculateAnchoredPosition(puddle::Vector2 parentSize, float ratio) const {
  puddle::Vector2 current = targetRect_ ? targetRect_->AnchoredPosition() : puddle::Vector2{};
  return CalculateAnchoredPosition(moveDirection, parentSize, ratio, current);
}

void ProgressAnchoredPosition::Report(float ratio) {
  auto* target = targetRect_.Get();
  auto* parent = parentRect_.Get();
  // Does nothing until Awake has found both rectangles. The parent's size is read anew at each
  // report, so a resized parent counts from the next one.
  if (!target || !parent) return;
  target->SetAnchoredPosition(CalculateAnchoredPosition(parent->Size(), ratio));
}

void ProgressFillAmount::Bind(puddle::Binder<ProgressFillAmount>& b) { b.Field("image", &ProgressFillAmount::image); }

void ProgressFillAmount::Report(float value) {
  if (auto* target = image.Get()) target->SetFillAmount(value);
}

}  // namespace Quibblo::Trellin::UI::Internal::Gauge
