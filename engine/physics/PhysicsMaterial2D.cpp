/*
 * Keeps material values finite and non-negative: a NaN or infinite value is refused and the old
 * one stays, while a negative one becomes 0. Bind exposes the setters, so bound values pass the
 * same checks. Colliders copy these values when they build their fixture, and the setters here
 * rebuild none.
 */
#include "engine/physics/PhysicsMaterial2D.hpp"

#include <algorithm>

#include "engine/content/TypeRegistry.hpp"
#include "engine/physics/PhysicsTypes2D.hpp"

namespace puddle {

void PhysicsMaterial2D::SetFriction(float value) {
  if (!detail::RejectNonFinite("friction", {value})) friction = std::max(value, 0.0f);
}
void PhysicsMaterial2D::SetBounciness(float value) {
  if (!detail::RejectNonFinite("bounciness", {value})) bounciness = std::max(value, 0.0f);
}
void PhysicsMaterial2D::SetBounceThreshold(float value) {
  if (!detail::RejectNonFinite("bounceThreshold", {value})) bounceThreshold = std::max(value, 0.0f);
}

void PhysicsMaterial2D::Bind(Binder<PhysicsMaterial2D>& b) {
  b.Property("friction", &PhysicsMaterial2D::Friction, &PhysicsMaterial2D::SetFriction);
  b.Property("bounciness", &PhysicsMaterial2D::Bounciness, &PhysicsMaterial2D::SetBounciness);
  b.Property("bounceThreshold", &PhysicsMaterial2D::BounceThreshold, &PhysicsMaterial2D::SetBounceThreshold);
}

}  // namespace puddle
