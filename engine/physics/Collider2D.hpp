#pragma once
// Base of the 2D colliders. A collider joins the nearest enabled Rigidbody2D on its object or above
// it; without one it is a static collider of its own. Changing a property (size, radius, offset,
// trigger flag, material) rebuilds the shape at once, so queries in the same frame see it.
#include <memory>
#include <span>
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsMaterial2D.hpp"
#include "engine/physics/PhysicsTypes2D.hpp"

class b2Body;
class b2Fixture;
class b2Shape;

namespace puddle {

class Rigidbody2D;

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vector2 offset;
  Ref<PhysicsMaterial2D> sharedMaterial;
  float density = 1.0f;

  bool IsTrigger() const { return isTrigger; }
  void SetIsTrigger(bool value);
  Vector2 Offset() const { return offset; }
  void SetOffset(Vector2 value);
  Ref<PhysicsMaterial2D> SharedMaterial() const { return sharedMaterial; }
  void SetSharedMaterial(Ref<PhysicsMaterial2D> material);

  // The rigid body this collider moves with; null for a static collider.
  Ref<Rigidbody2D> AttachedRigidbody() const;
  // World-space bounding box of the shape (empty rectangle while the collider is not simulated).
  Rect Bounds() const;
  bool OverlapPoint(Vector2 worldPoint) const;
  // Colliders overlapping this one that the filter lets through, excluding colliders of the same
  // rigid body or the same object. Fills up to results.size() entries and returns how many it filled; the rest stay as they are.
  int OverlapCollider(const ContactFilter2D& filter, std::span<Ref<Collider2D>> results) const;
  int OverlapCollider(const ContactFilter2D& filter, std::vector<Ref<Collider2D>>& results) const;
  bool IsTouching(const Collider2D& other) const;

  template <class T>
  static void BindBase(Binder<T>& b) {
    b.Property("isTrigger", &Collider2D::IsTrigger, &Collider2D::SetIsTrigger);
    b.Property("offset", &Collider2D::Offset, &Collider2D::SetOffset);
    b.Property("sharedMaterial", &Collider2D::SharedMaterial, &Collider2D::SetSharedMaterial);
    b.Field("density", &Collider2D::density);
  }

  // Physics module internals.
  b2Fixture* Fixture() const;
  // Drops the shape and builds it again where it belongs now (or not at all when disabled).
  void Rebuild();
  // Rebuilds when the object's scale or its place relative to its body changed since the last build.
  void RebuildIfMoved();
  // The rigid body carrying this collider is about to destroy its body (and with it the fixture).
  void ForgetBody();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The shape in the frame of the body: `center` is the offset mapped into body space, `angle` the
  // collider's rotation relative to the body (radians), `scale` the object's world scale.
  struct ShapeFrame {
    Vector2 center;
    float angle = 0;
    Vector2 scale{1, 1};
  };
  virtual std::unique_ptr<b2Shape> MakeShape(const ShapeFrame& frame) const = 0;

 private:
  void DestroyFixture();
  // Replaces the fixture on the body it is on (the body itself stays).
  void ReplaceFixture(b2Body* body);
  ShapeFrame ComputeFrame(const b2Body* body) const;

  b2Fixture* fixture_ = nullptr;
  b2Body* ownStaticBody_ = nullptr;  // when no rigid body carries this collider
  uint64_t worldSerial_ = 0;
  Ref<Rigidbody2D> attached_;
  ShapeFrame builtFrame_;
};

}  // namespace puddle
