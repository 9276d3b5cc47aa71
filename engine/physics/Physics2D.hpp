#pragma once
// Scene-wide 2D physics queries and settings (1 world unit = 1 m; gravity (0, -9.81) unless set).
// Queries see colliders as of the last step or property change, including ones changed this frame.
#include <limits>
#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes2D.hpp"

namespace puddle {

class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vector2 Gravity();
  static void SetGravity(Vector2 gravity);

  // The first collider along the ray. A collider the ray starts in is hit at the origin (distance 0),
  // so a ray with no 2D direction still finds what lies under its origin. Triggers are hit too.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity, int layerMask = kAllLayers);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                              int layerMask = kAllLayers);

  // The collider under a point (the front-most one when several are; see OverlapPointAll).
  static Ref<Collider2D> OverlapPoint(Vector2 point, int layerMask = kAllLayers);
  // Every collider under a point, front to back by world z (smaller z is nearer the camera); equal z
  // keeps a fixed order. Triggers are included. Pointer raycasting starts from this query and breaks
  // ties by the renderers' sorting itself.
  static std::vector<Ref<Collider2D>> OverlapPointAll(Vector2 point, int layerMask = kAllLayers);

  // Colliders overlapping `collider` that `filter` lets through (see Collider2D::OverlapCollider).
  static int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter, std::span<Ref<Collider2D>> results);
  static int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter, std::vector<Ref<Collider2D>>& results);
};

}  // namespace puddle
