#pragma once
// What a component hears when colliders start or stop touching.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsTypes2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace puddle {

// One side's view of a collision between two solid colliders. In an exit the other side may already
// be destroyed (a collider that goes ends its contacts, and the exit comes in the next physics-callback
// phase): its Refs then read null, but keep their ids, so `Collider().Id()` still tells which one it was.
class Collision2D {
 public:
  // The other collider, and this side's own.
  Ref<Collider2D> Collider() const { return collider_; }
  Ref<Collider2D> OtherCollider() const { return otherCollider_; }
  // The other side's rigid body as it was when the contact began or ended (null for a collider
  // without one, or once that body is destroyed).
  Ref<Rigidbody2D> Rigidbody() const { return rigidbody_; }
  // The other side's object: its rigid body's object if it has one, else the collider's. It stays
  // valid when only the other collider component was destroyed or disabled.
  Ref<SceneObject> Object() const { return object_; }
  // The tag of that object ("" once it is gone).
  std::string Tag() const;
  bool CompareTag(std::string_view tag) const { return Tag() == tag; }
  // Velocity of the other side relative to this one when the contact began.
  Vector2 RelativeVelocity() const { return relativeVelocity_; }
  const std::vector<ContactPoint2D>& Contacts() const { return contacts_; }
  int ContactCount() const { return static_cast<int>(contacts_.size()); }

 private:
  friend class PhysicsWorld2D;
  Ref<Collider2D> collider_;
  Ref<Collider2D> otherCollider_;
  Ref<Rigidbody2D> rigidbody_;
  Ref<SceneObject> object_;
  Vector2 relativeVelocity_;
  std::vector<ContactPoint2D> contacts_;
};

// Mix-in for components that react to contacts. The physics system calls these on every component
// of the collider's object and of its rigid body's object, in the frame's physics-callback phase.
//
// A contact also ends when a collider goes: its object or the collider itself is destroyed or
// disabled, its object deactivated, or its rigid body disabled or destroyed. Each side whose collider
// still exists then hears one exit, in the next physics-callback phase (as for every event queued
// after that frame's physics steps). A destroyed collider's side hears nothing after its OnDestroy;
// coming back (enabled or activated again) makes a fresh enter.
class ICollisionHandler2D {
 public:
  virtual ~ICollisionHandler2D() = default;
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  // `other` reads null when that collider was destroyed while overlapping (its Id() still names it).
  virtual void OnTriggerExit2D(Ref<Collider2D> /*other*/) {}
};

}  // namespace puddle
