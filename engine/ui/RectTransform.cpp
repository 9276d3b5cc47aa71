/*
 * Places UI elements by feeding the parent's rectangle and the element's own anchors into the
 * layout formula, then writing the result to the object's local position. The position last
 * written is remembered, so a later difference reveals a move made elsewhere. Corners and centre
 * are derived from the stored rectangle, so they are only as fresh as the last layout.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/core/SceneObject.hpp"

namespace puddle {

void RectTransform::Awake() { ApplyLayout(); }

RectTransform* RectTransform::ParentRect() const {
  SceneObject* parent = Owner().Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::ApplyLayout() {
  // A driven rectangle was set from outside and must not be overwritten.
  if (driven_) return;
  RectTransform* parent = ParentRect();
  if (parent == nullptr) {
    // A UI tree without a canvas above it: the size alone decides the rectangle.
    rect_ = {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
    return;
  }
  SceneObject& owner = Owner();
  // For example, if layout wrote x = 10 and code then moved the object to 15, anchoredPosition.x
  // grows by 5 and the layout below yields 15 again. Before the first write there is nothing to
  // compare with, so the layout replaces the position.
  Vector3 local = owner.LocalPosition();
  // Code (or an animation of the position) moved the object since the last layout: keep the move.
  if (wrotePosition_ && (local.x != writtenPosition_.x || local.y != writtenPosition_.y))
    anchoredPosition += Vector2{local.x, local.y} - writtenPosition_;
  RectLayoutResult r = ComputeRectLayout(parent->GetRect(), {anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot});
  rect_ = r.rect;
  if (local.x != r.localPosition.x || local.y != r.localPosition.y)
    owner.SetLocalPosition({r.localPosition.x, r.localPosition.y, local.z});
  writtenPosition_ = r.localPosition;
  wrotePosition_ = true;
}

// The element goes first because its children read its rectangle. A child without a RectTransform
// is skipped together with everything under it.
void RectTransform::LayoutHierarchy() {
  ApplyLayout();
  for (const auto& child : Owner().Children()) {
    if (auto* rt = child->GetComponent<RectTransform>()) rt->LayoutHierarchy();
  }
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  const Matrix3x2& m = Owner().LocalToWorldMatrix();
  float z = Owner().Position().z;
  Vector2 p[4] = {
      {rect_.XMin(), rect_.YMin()}, {rect_.XMin(), rect_.YMax()}, {rect_.XMax(), rect_.YMax()}, {rect_.XMax(), rect_.YMin()}};
  for (int i = 0; i < 4; ++i) {
    Vector2 w = m.MultiplyPoint(p[i]);
    corners[i] = {w.x, w.y, z};
  }
}

Vector3 RectTransform::WorldCenter() const {
  Vector2 c = Owner().LocalToWorldMatrix().MultiplyPoint(rect_.Center());
  return {c.x, c.y, Owner().Position().z};
}

}  // namespace puddle
