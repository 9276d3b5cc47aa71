#pragma once
// A 2D rigid body: puts its scene object (and the colliders on it and below it) under physics.
// Dynamic bodies move by forces, gravity and contacts; kinematic ones by their velocity only;
// static ones stay where their object is. The body follows its object when code moves the object,
// and the object follows the body after each 50 Hz step.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsTypes2D.hpp"

class b2Body;

namespace puddle {

class Rigidbody2D : public Component {
 public:
  // Fields documents set.
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float mass = 1.0f;
  float gravityScale = 1.0f;
  float linearDrag = 0.0f;
  float angularDrag = 0.05f;
  bool freezeRotation = false;

  RigidbodyType2D BodyType() const { return bodyType; }
  void SetBodyType(RigidbodyType2D type);
  float Mass() const { return mass; }
  void SetMass(float value);
  float GravityScale() const { return gravityScale; }
  void SetGravityScale(float value);
  float LinearDrag() const { return linearDrag; }
  void SetLinearDrag(float value);
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value);
  bool FreezeRotation() const { return freezeRotation; }
  void SetFreezeRotation(bool value);

  Vector2 Velocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // Body position and rotation (degrees) in the world.
  Vector2 Position() const;
  float Rotation() const;

  // A force acts over the next physics step (then it is cleared); an impulse changes the velocity at once.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  bool IsAwake() const;
  void WakeUp();

  static void Bind(Binder<Rigidbody2D>& b);

  // Physics module internals.
  b2Body* Body() const;
  void RefreshMass();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplySettings();
  void AdoptColliders();

  b2Body* body_ = nullptr;
  uint64_t worldSerial_ = 0;
  // Velocities set while the body does not exist yet are applied when it is made.
  Vector2 pendingVelocity_;
  float pendingAngularVelocity_ = 0;
};

}  // namespace puddle
