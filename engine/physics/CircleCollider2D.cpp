/*
 * Turns a radius into a Box2D circle. A new radius is raised to at least 0 and leads to Rebuild
 * only when it differs from the old one.
 */
#include "engine/physics/CircleCollider2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/content/TypeRegistry.hpp"

namespace puddle {

namespace {
constexpr float kMinimumRadius = 1e-4f;
}

void CircleCollider2D::SetRadius(float value) {
  if (detail::RejectNonFinite("collider radius", {value})) return;
  value = std::max(value, 0.0f);
  if (radius == value) return;
  radius = value;
  Rebuild();
}

std::unique_ptr<b2Shape> CircleCollider2D::MakeShape(const ShapeFrame& frame) const {
  auto shape = std::make_unique<b2CircleShape>();
  shape->m_p.Set(frame.center.x, frame.center.y);
  // A circle cannot stretch, so the larger scale axis counts: radius 0.5 at scale (2, 3) gives
  // 1.5.
  shape->m_radius = std::max(radius * std::max(frame.scale.x, frame.scale.y), kMinimumRadius);
  return shape;
}

void CircleCollider2D::Bind(Binder<CircleCollider2D>& b) {
  BindBase(b);
  b.Property("radius", &CircleCollider2D::Radius, &CircleCollider2D::SetRadius);
}

}  // namespace puddle
