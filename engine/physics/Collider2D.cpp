/*
 * Builds, swaps and destroys the one Box2D fixture that stands for a collider. Enabling or
 * changing a property goes through Rebuild, which picks the body to join or makes a static one,
 * and ends in ReplaceFixture, where the subclass supplies the shape through MakeShape. A shape
 * that only moved or scaled relative to its body is swapped by RebuildIfMoved instead, which
 * leaves the body alone. The cached pointers belong to one Box2D world, so queries fetch the
 * fixture through Fixture(), which checks that world's serial first.
 */
#include "engine/physics/Collider2D.hpp"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsWorld2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace puddle {

namespace {
bool SameFrame(const Vector2& a, const Vector2& b) { return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f; }
}  // namespace

void Collider2D::SetIsTrigger(bool value) {
  if (isTrigger == value) return;
  isTrigger = value;
  Rebuild();
}

// The finite check comes first because NaN never compares equal, so it would pass the equality
// test and be stored.
void Collider2D::SetOffset(Vector2 value) {
  if (detail::RejectNonFinite("collider offset", {value.x, value.y})) return;
  if (offset == value) return;
  offset = value;
  Rebuild();
}

// There is no equality check: assigning the same material again re-reads its values, which the
// fixture only copies when it is made.
void Collider2D::SetSharedMaterial(Ref<PhysicsMaterial2D> material) {
  sharedMaterial = material;
  Rebuild();
}

Ref<Rigidbody2D> Collider2D::AttachedRigidbody() const { return fixture_ ? attached_ : Ref<Rigidbody2D>(); }

// A serial that differs means the world that made the fixture is gone and the pointer dangles, so
// callers get null.
b2Fixture* Collider2D::Fixture() const {
  if (!fixture_ || !PhysicsWorld2D::Exists() || PhysicsWorld2D::Get().Serial() != worldSerial_) return nullptr;
  return fixture_;
}

void Collider2D::OnEnable() { Rebuild(); }
void Collider2D::OnDisable() { DestroyFixture(); }
void Collider2D::OnDestroy() { DestroyFixture(); }

void Collider2D::DestroyFixture() {
  if (fixture_ && PhysicsWorld2D::Exists() && PhysicsWorld2D::Get().Serial() == worldSerial_) {
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    // This must run while fixture_ and attached_ are still set: the exit events it queues look up
    // the rigid body through AttachedRigidbody(), which reads both.
    world.ForgetFixture(*this);
    if (ownStaticBody_) {
      // Destroying the body takes its fixture along, so the fixture needs no call of its own.
      world.DestroyBody(ownStaticBody_);
    } else {
      b2Body* body = fixture_->GetBody();
      body->DestroyFixture(fixture_);
      if (Rigidbody2D* rb = attached_.Get()) rb->RefreshMass();
    }
  }
  fixture_ = nullptr;
  ownStaticBody_ = nullptr;
  attached_ = nullptr;
}

// Only clears the pointers and makes no Box2D call, since the caller destroys the body and the
// fixture with it.
void Collider2D::ForgetBody() {
  fixture_ = nullptr;
  ownStaticBody_ = nullptr;
  attached_ = nullptr;
}

Collider2D::ShapeFrame Collider2D::ComputeFrame(const b2Body* body) const {
  const SceneObject& object = Owner();
  const Matrix3x2& m = object.LocalToWorldMatrix();
  Vector2 centerWorld = m.MultiplyPoint(offset);
  b2Vec2 bodyPos = body->GetPosition();
  float bodyAngle = body->GetAngle();
  Vector2 d = centerWorld - Vector2{bodyPos.x, bodyPos.y};
  // Turns the world offset back by the body's angle. With the body at (2, 0) turned 90 degrees and
  // the centre at (2, 1), d is (0, 1), c is 0 and s is -1, which gives (1, 0) in body space.
  float c = std::cos(-bodyAngle), s = std::sin(-bodyAngle);
  ShapeFrame f;
  f.center = {c * d.x - s * d.y, s * d.x + c * d.y};
  f.angle = object.EulerAngles().z * kDeg2Rad - bodyAngle;
  Vector3 scale = object.LossyScale();
  // Sizes need magnitudes. A mirrored object's offset has already been flipped by the matrix
  // above.
  f.scale = {std::fabs(scale.x), std::fabs(scale.y)};
  return f;
}

void Collider2D::ReplaceFixture(b2Body* body) {
  PhysicsWorld2D& world = PhysicsWorld2D::Get();
  if (fixture_) {
    // The same collider in a new shape: its contacts go on unless the new shape lets go.
    world.DestroyFixtureForRebuild(fixture_);
    // Cleared only after the destroy call, because ending contacts look up the attached body, and
    // AttachedRigidbody() returns null once fixture_ is null.
    fixture_ = nullptr;
  }
  ShapeFrame frame = ComputeFrame(body);
  // A broken transform (NaN or infinite) keeps the last good shape rather than poison the world.
  if (!detail::RejectNonFinite("collider transform", {frame.center.x, frame.center.y, frame.angle, frame.scale.x, frame.scale.y}))
    builtFrame_ = frame;
  // Built from builtFrame_ and not from `frame`, so a rejected transform falls back to the
  // previous frame, or to the default one if none was ever built.
  std::unique_ptr<b2Shape> shape = MakeShape(builtFrame_);
  b2FixtureDef def;
  def.shape = shape.get();
  def.density = std::max(density, 0.0f);
  const PhysicsMaterial2D* material = sharedMaterial.Get();
  def.friction = material ? material->Friction() : PhysicsMaterial2D::kDefaultFriction;
  def.restitution = material ? material->Bounciness() : PhysicsMaterial2D::kDefaultBounciness;
  def.restitutionThreshold = material ? material->BounceThreshold() : PhysicsMaterial2D::kDefaultBounceThreshold;
  def.isSensor = isTrigger;
  def.userData.pointer = PhysicsWorld2D::Pack(Id());
  fixture_ = body->CreateFixture(&def);  // Box2D copies the shape
  // Ties the new pointer to this world; without it Fixture() would treat the fixture as stale.
  worldSerial_ = world.Serial();
  if (Rigidbody2D* rb = attached_.Get()) rb->RefreshMass();
}

void Collider2D::Rebuild() {
  DestroyFixture();
  if (!IsActiveAndEnabled() || !Owner().ActiveInHierarchy()) return;
  PhysicsWorld2D& world = PhysicsWorld2D::Get();
  Rigidbody2D* rb = Owner().GetComponentInParent<Rigidbody2D>();
  b2Body* body = rb ? rb->Body() : nullptr;  // a body exists only while its rigid body is enabled
  if (body) {
    // Set before ReplaceFixture, which refreshes the mass of the attached body.
    attached_ = rb;
  } else {
    // A collider of its own: a static body where the object is.
    b2BodyDef def;
    def.type = b2_staticBody;
    Vector3 p = Owner().Position();
    float angle = Owner().EulerAngles().z;
    // With a position or angle that is not finite, the definition keeps its defaults and the body
    // starts at the origin.
    if (!detail::RejectNonFinite("object position", {p.x, p.y, angle})) {
      def.position.Set(p.x, p.y);
      def.angle = angle * kDeg2Rad;
    }
    // The body carries the collider's own id, so the world's sync finds this component and moves
    // the static body along with its object.
    body = ownStaticBody_ = world.CreateBody(def, Id());
  }
  ReplaceFixture(body);
}

void Collider2D::RebuildIfMoved() {
  b2Fixture* f = Fixture();
  if (!f) return;
  ShapeFrame now = ComputeFrame(f->GetBody());
  // One NaN or infinite term makes the whole sum non-finite, so a single test covers all five
  // values and the present shape stays.
  if (!std::isfinite(now.center.x + now.center.y + now.angle + now.scale.x + now.scale.y)) return;
  if (SameFrame(now.center, builtFrame_.center) && SameFrame(now.scale, builtFrame_.scale) &&
      std::fabs(now.angle - builtFrame_.angle) < 1e-5f)
    return;
  ReplaceFixture(f->GetBody());
}

Rect Collider2D::Bounds() const {
  b2Fixture* f = Fixture();
  if (!f) return {};
  b2AABB box;
  f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
  // Only polygons are trimmed: a circle's m_radius is its real size.
  if (f->GetType() == b2Shape::e_polygon) {
    // Box2D pads polygons by a skin of a centimetre; the collider's bounds are the box itself.
    float skin = f->GetShape()->m_radius;
    // Subtracting a negative skin raises the lower corner. With a skin of 0.01, a span from 0.99
    // to 3.01 becomes 1.0 to 3.0.
    box.lowerBound -= b2Vec2(-skin, -skin);
    box.upperBound -= b2Vec2(skin, skin);
  }
  return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y};
}

bool Collider2D::OverlapPoint(Vector2 p) const {
  b2Fixture* f = Fixture();
  return f && f->TestPoint({p.x, p.y});
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter, std::span<Ref<Collider2D>> results) const {
  if (!Fixture()) return 0;
  auto found = PhysicsWorld2D::Get().Overlap(*this, filter);
  size_t n = std::min(found.size(), results.size());
  for (size_t i = 0; i < n; ++i) results[i] = found[i];
  return static_cast<int>(n);
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter, std::vector<Ref<Collider2D>>& results) const {
  results.clear();
  if (!Fixture()) return 0;
  for (Collider2D* c : PhysicsWorld2D::Get().Overlap(*this, filter)) results.emplace_back(c);
  return static_cast<int>(results.size());
}

// Tests the two shapes directly at their current transforms, so it also answers for triggers and
// for colliders on the same body, which never form a Box2D contact.
bool Collider2D::IsTouching(const Collider2D& other) const {
  b2Fixture* a = Fixture();
  b2Fixture* b = other.Fixture();
  if (!a || !b) return false;
  return b2TestOverlap(a->GetShape(), 0, b->GetShape(), 0, a->GetBody()->GetTransform(), b->GetBody()->GetTransform());
}

}  // namespace puddle
