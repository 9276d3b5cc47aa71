/*
 * Turns a box size into a Box2D polygon. SetSize drops non-finite values, raises negative ones to
 * 0 and calls Rebuild only when the size changes; MakeShape applies the scale, centre and angle of
 * the frame it is given.
 */
#include "engine/physics/BoxCollider2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/content/TypeRegistry.hpp"

namespace puddle {

namespace {
// Box2D needs a box a little larger than its linear slop (5 mm) to stay solid.
constexpr float kMinimumHalfExtent = 0.005f;
}  // namespace

void BoxCollider2D::SetSize(Vector2 value) {
  if (detail::RejectNonFinite("collider size", {value.x, value.y})) return;
  value = {std::max(value.x, 0.0f), std::max(value.y, 0.0f)};
  if (size == value) return;
  size = value;
  Rebuild();
}

std::unique_ptr<b2Shape> BoxCollider2D::MakeShape(const ShapeFrame& frame) const {
  auto shape = std::make_unique<b2PolygonShape>();
  // SetAsBox takes half extents: width 2 at scale 3 gives 3, and width 0 gives 0.005.
  float hx = std::max(size.x * frame.scale.x * 0.5f, kMinimumHalfExtent);
  float hy = std::max(size.y * frame.scale.y * 0.5f, kMinimumHalfExtent);
  shape->SetAsBox(hx, hy, {frame.center.x, frame.center.y}, frame.angle);
  return shape;
}

void BoxCollider2D::Bind(Binder<BoxCollider2D>& b) {
  BindBase(b);
  b.Property("size", &BoxCollider2D::Size, &BoxCollider2D::SetSize);
}

}  // namespace puddle
