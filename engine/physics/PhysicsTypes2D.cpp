/*
 * Decides which colliders a filter leaves out, screens numbers before they reach Box2D and
 * resolves ray hits to their bodies.
 */
#include "engine/physics/PhysicsTypes2D.hpp"

#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace puddle {

bool ContactFilter2D::IsFiltering(const Collider2D& collider) const {
  if (!useTriggers && collider.IsTrigger()) return true;
  const SceneObject& o = collider.Owner();
  // The range test comes before the shift, which is undefined for a negative or too large count. A
  // mask of 4 lets only layer 2 through.
  if (useLayerMask && (o.Layer() < 0 || o.Layer() > 31 || (layerMask & (1 << o.Layer())) == 0)) return true;
  if (useDepth) {
    float z = o.Position().z;
    // Both depth limits are inclusive.
    if (z < minDepth || z > maxDepth) return true;
  }
  return false;
}

namespace detail {
bool RejectNonFinite(const char* what, std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) {
      // Keyed by the text of `what` and kept for the whole run, so a bad value repeated each frame
      // logs once.
      static std::set<std::string> warned;
      if (warned.insert(what).second) Log::Warning(std::string("Physics ignored a ") + what + " that is not a finite number.");
      return true;
    }
  }
  return false;
}
}  // namespace detail

RaycastHit2D::operator bool() const { return collider != nullptr; }

Ref<Rigidbody2D> RaycastHit2D::Rigidbody() const {
  Collider2D* c = collider.Get();
  return c ? c->AttachedRigidbody() : Ref<Rigidbody2D>();
}

}  // namespace puddle
