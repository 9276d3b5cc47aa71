/*
 * Ties the component's stored settings and velocity to a Box2D body that exists only from OnEnable
 * to OnDisable. Code here reaches the body through Body(), which answers null when there is none
 * or when its world has been replaced. Setters of settings write the field first and then push it
 * to a live body, so values set while disabled take effect when OnEnable makes the next body.
 * Colliders are rebuilt after the body is made and again after it is destroyed, and the mass is
 * worked out last because it depends on their fixtures.
 */
#include "engine/physics/Rigidbody2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld2D.hpp"

namespace puddle {

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}
// Box2D replaces a mass of zero or less with 1, so a tiny positive floor keeps a very light body
// light.
constexpr float kMinimumMass = 1e-4f;
}  // namespace

b2Body* Rigidbody2D::Body() const {
  // Exists() is asked before Get(), because Get() would make a world just to answer the question.
  // The serial is compared because a body belongs to its world: once that world is gone, body_
  // points at freed memory although it is not null.
  if (!body_ || !PhysicsWorld2D::Exists() || PhysicsWorld2D::Get().Serial() != worldSerial_) return nullptr;
  return body_;
}

void Rigidbody2D::OnEnable() {
  PhysicsWorld2D& world = PhysicsWorld2D::Get();
  b2BodyDef def;
  def.type = ToB2(bodyType);
  Vector3 p = Owner().Position();
  float angle = Owner().EulerAngles().z;
  // With a non-finite position or angle the definition keeps Box2D's defaults, so the body starts
  // at the origin with angle 0.
  if (!detail::RejectNonFinite("object position", {p.x, p.y, angle})) {
    def.position.Set(p.x, p.y);
    def.angle = angle * kDeg2Rad;
  }
  def.linearVelocity.Set(pendingVelocity_.x, pendingVelocity_.y);
  def.angularVelocity = pendingAngularVelocity_ * kDeg2Rad;
  body_ = world.CreateBody(def, Id());
  // The serial must be stored before the calls below, since Body() returns null until it matches
  // and they would do nothing. RefreshMass comes last because it reads the fixtures the adopted
  // colliders have just built.
  worldSerial_ = world.Serial();
  ApplySettings();
  AdoptColliders();
  RefreshMass();
}

void Rigidbody2D::OnDisable() {
  b2Body* body = Body();
  if (!body) {
    // The world went first and took the body with it, so only the pointer is dropped and the
    // pending velocities keep their earlier values.
    body_ = nullptr;
    return;
  }
  // Read while the body still exists, so a body that is disabled in motion carries on at the same
  // speed when enabled again.
  pendingVelocity_ = Velocity();
  pendingAngularVelocity_ = AngularVelocity();
  // Gathered before the body is destroyed, because its fixture list goes with it.
  std::vector<Ref<Collider2D>> carried;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    if (Collider2D* c = PhysicsWorld2D::ColliderOf(f)) carried.emplace_back(c);
  }
  PhysicsWorld2D::Get().DestroyBody(body);
  // Cleared before the colliders rebuild, so one that asks this component for its body gets null
  // and not the destroyed one.
  body_ = nullptr;
  // Colliders that stay active go on as static colliders of their own.
  for (const Ref<Collider2D>& ref : carried) {
    if (Collider2D* c = ref.Get()) {
      c->ForgetBody();
      c->Rebuild();
    }
  }
}

void Rigidbody2D::AdoptColliders() {
  // Colliders on this object or below it whose nearest rigid body is this one (they may have been
  // enabled first and made static bodies of their own).
  for (Collider2D* c : Owner().GetComponentsInChildren<Collider2D>()) {
    if (c->IsActiveAndEnabled() && c->Owner().GetComponentInParent<Rigidbody2D>() == this) c->Rebuild();
  }
}

void Rigidbody2D::ApplySettings() {
  b2Body* body = Body();
  if (!body) return;
  if (body->GetType() != ToB2(bodyType)) body->SetType(ToB2(bodyType));
  body->SetGravityScale(gravityScale);
  // The fields are public and can be written without the setters, so the range is enforced here
  // too: negative damping would speed a body up.
  body->SetLinearDamping(std::max(linearDrag, 0.0f));
  body->SetAngularDamping(std::max(angularDrag, 0.0f));
  body->SetFixedRotation(freezeRotation);
}

void Rigidbody2D::RefreshMass() {
  b2Body* body = Body();
  // Box2D keeps mass data for dynamic bodies only; for other types the mass waits in its field
  // until SetBodyType makes the body dynamic.
  if (!body || body->GetType() != b2_dynamicBody) return;
  // The mass is set, not derived from collider areas; the shapes only give the centre and the
  // rotational inertia, scaled to that mass.
  body->ResetMassData();
  b2MassData md;
  body->GetMassData(&md);
  float target = std::max(mass, kMinimumMass);
  if (md.mass > 0) {
    float k = target / md.mass;
    md.I = (md.I - md.mass * b2Dot(md.center, md.center)) * k + target * b2Dot(md.center, md.center);
  } else {
    md.center.SetZero();
    md.I = target * 0.5f * 0.25f;  // a 0.5 radius disc
  }
  md.mass = target;
  body->SetMassData(&md);
}

// Changing the type makes Box2D recompute the mass from the fixtures, so the set mass has to be
// put back afterwards.
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  bodyType = type;
  ApplySettings();
  RefreshMass();
}
void Rigidbody2D::SetMass(float value) {
  if (detail::RejectNonFinite("mass", {value})) return;
  mass = std::max(value, kMinimumMass);
  RefreshMass();
}
void Rigidbody2D::SetGravityScale(float value) {
  if (detail::RejectNonFinite("gravity scale", {value})) return;
  gravityScale = value;
  ApplySettings();
}
void Rigidbody2D::SetLinearDrag(float value) {
  if (detail::RejectNonFinite("drag", {value})) return;
  linearDrag = std::max(value, 0.0f);
  ApplySettings();
}
void Rigidbody2D::SetAngularDrag(float value) {
  if (detail::RejectNonFinite("drag", {value})) return;
  angularDrag = std::max(value, 0.0f);
  ApplySettings();
}
void Rigidbody2D::SetFreezeRotation(bool value) {
  freezeRotation = value;
  ApplySettings();
}

Vector2 Rigidbody2D::Velocity() const {
  b2Body* body = Body();
  if (!body) return pendingVelocity_;
  b2Vec2 v = body->GetLinearVelocity();
  return {v.x, v.y};
}

// Without a body the value waits for OnEnable. With one it acts at once, and Box2D wakes a
// sleeping body for a velocity other than zero.
void Rigidbody2D::SetVelocity(Vector2 velocity) {
  if (detail::RejectNonFinite("velocity", {velocity.x, velocity.y})) return;
  b2Body* body = Body();
  if (!body) {
    pendingVelocity_ = velocity;
    return;
  }
  body->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::AngularVelocity() const {
  b2Body* body = Body();
  return body ? body->GetAngularVelocity() * kRad2Deg : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (detail::RejectNonFinite("angular velocity", {degreesPerSecond})) return;
  b2Body* body = Body();
  if (!body) {
    pendingAngularVelocity_ = degreesPerSecond;
    return;
  }
  body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vector2 Rigidbody2D::Position() const {
  b2Body* body = Body();
  if (!body) return Owner().Position();
  return {body->GetPosition().x, body->GetPosition().y};
}

// Box2D does not wrap the angle, so a body that has turned one and a half times can read 540.
float Rigidbody2D::Rotation() const {
  b2Body* body = Body();
  return body ? body->GetAngle() * kRad2Deg : Owner().EulerAngles().z;
}

// Unlike a velocity, a force given while there is no body is dropped, not stored. On a body of
// mass 2, an impulse of 10 changes the velocity by 5 at once, while a force of 10 changes it by 10
// / 2 * 0.02 = 0.1 in one 50 Hz step.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (detail::RejectNonFinite("force", {force.x, force.y})) return;
  b2Body* body = Body();
  if (!body) return;
  if (mode == ForceMode2D::Impulse) body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (detail::RejectNonFinite("torque", {torque})) return;
  b2Body* body = Body();
  if (!body) return;
  if (mode == ForceMode2D::Impulse) body->ApplyAngularImpulse(torque, true);
  else body->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const {
  b2Body* body = Body();
  return body && body->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (b2Body* body = Body()) body->SetAwake(true);
}

// Properties go through the setters, not the raw fields, so a value bound at run time is checked
// and reaches a live body.
void Rigidbody2D::Bind(Binder<Rigidbody2D>& b) {
  b.Property("bodyType", &Rigidbody2D::BodyType, &Rigidbody2D::SetBodyType);
  b.Property("mass", &Rigidbody2D::Mass, &Rigidbody2D::SetMass);
  b.Property("gravityScale", &Rigidbody2D::GravityScale, &Rigidbody2D::SetGravityScale);
  b.Property("linearDrag", &Rigidbody2D::LinearDrag, &Rigidbody2D::SetLinearDrag);
  b.Property("angularDrag", &Rigidbody2D::AngularDrag, &Rigidbody2D::SetAngularDrag);
  b.Property("freezeRotation", &Rigidbody2D::FreezeRotation, &Rigidbody2D::SetFreezeRotation);
  b.Property("velocity", &Rigidbody2D::Velocity, &Rigidbody2D::SetVelocity);
}

}  // namespace puddle
