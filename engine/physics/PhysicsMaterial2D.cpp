#include "engine/physics/PhysicsMaterial2D.hpp"

#include <algorithm>

namespace puddle {

void PhysicsMaterial2D::SetFriction(float value) { friction = std::max(value, 0.0f); }
void PhysicsMaterial2D::SetBounciness(float value) { bounciness = std::max(value, 0.0f); }

void PhysicsMaterial2D::Bind(Binder<PhysicsMaterial2D>& b) {
  b.Property("friction", &PhysicsMaterial2D::Friction, &PhysicsMaterial2D::SetFriction);
  b.Property("bounciness", &PhysicsMaterial2D::Bounciness, &PhysicsMaterial2D::SetBounciness);
}

}  // namespace puddle
