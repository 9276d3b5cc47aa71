#pragma once
// Value types of the 2D physics module: body types, force modes, contact filters, ray cast hits.
#include <initializer_list>
#include <limits>

#include "engine/core/Enum.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace puddle {

class Collider2D;
class Rigidbody2D;

PUDDLE_ENUM(RigidbodyType2D, Dynamic = 0, Kinematic = 1, Static = 2)
PUDDLE_ENUM(ForceMode2D, Force = 0, Impulse = 1)

// Every layer.
constexpr int kAllLayers = ~0;

// Which colliders a query or overlap test reports. A default filter reports every layer and depth
// but leaves trigger colliders out; NoFilter() reports triggers too.
struct ContactFilter2D {
  bool useTriggers = false;
  bool useLayerMask = false;
  int layerMask = kAllLayers;
  bool useDepth = false;
  float minDepth = -std::numeric_limits<float>::infinity();
  float maxDepth = std::numeric_limits<float>::infinity();

  static ContactFilter2D NoFilter() {
    ContactFilter2D f;
    f.useTriggers = true;
    return f;
  }
  ContactFilter2D& SetLayerMask(int mask) {
    useLayerMask = true;
    layerMask = mask;
    return *this;
  }
  ContactFilter2D& SetDepth(float minZ, float maxZ) {
    useDepth = true;
    minDepth = minZ;
    maxDepth = maxZ;
    return *this;
  }
  // True when the filter leaves this collider out.
  bool IsFiltering(const Collider2D& collider) const;
};

struct RaycastHit2D {
  Ref<Collider2D> collider;  // null: nothing was hit
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;  // of the cast length

  explicit operator bool() const;
  Ref<Rigidbody2D> Rigidbody() const;
};

struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;  // from the other collider towards this one
  float separation = 0;
};

namespace detail {
// True (with one warning per kind of value) when a value handed to physics is NaN or infinite:
// such a value would poison the whole Box2D world, so the call is ignored instead.
bool RejectNonFinite(const char* what, std::initializer_list<float> values);
}  // namespace detail

}  // namespace puddle
