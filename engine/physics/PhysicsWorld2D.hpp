#pragma once
// The physics system behind the 2D components: one Box2D world per running engine, stepped at 50 Hz
// in the engine's fixed-step phase, with contact and trigger events delivered in the physics-callback
// phase. Components reach it through Get(); game code uses Physics2D and the components.
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/PhysicsTypes2D.hpp"

class b2World;
class b2Body;
class b2Fixture;
struct b2BodyDef;

namespace puddle {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld2D {
 public:
  // The world of the running engine, made (and hooked into its frame loop) on first use.
  static PhysicsWorld2D& Get();
  // True when a world exists for the running engine.
  static bool Exists();

  ~PhysicsWorld2D();

  // Changes every time a world is made, so components can tell a body of an old world from a live one.
  uint64_t Serial() const { return serial_; }
  b2World& World() { return *world_; }

  Vector2 Gravity() const;
  void SetGravity(Vector2 gravity);

  // Bodies carry the ObjectId of the component that owns them; fixtures that of their collider.
  b2Body* CreateBody(const b2BodyDef& def, ObjectId owner);
  void DestroyBody(b2Body* body);

  // One 50 Hz step: bodies take their objects' transforms, the world steps, objects take the bodies'.
  void Step();
  // Hands the queued contact and trigger events to the components.
  void DispatchEvents();

  // Queries (see Physics2D).
  std::vector<Collider2D*> OverlapPoint(Vector2 point, const ContactFilter2D& filter);
  std::vector<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter);
  std::vector<Collider2D*> Overlap(const Collider2D& collider, const ContactFilter2D& filter);

  // A collider's fixture is about to go: end its trigger overlaps (exit events follow; its solid
  // contacts end through Box2D as the fixture goes).
  void ForgetFixture(const Collider2D& collider);
  // Destroys a fixture that is rebuilt at once in the same step (its object was scaled or turned):
  // its trigger overlaps are checked again after the step, and the solid contacts Box2D ends with it
  // only end if they do not begin again in that step.
  void DestroyFixtureForRebuild(b2Fixture* fixture);

  static uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
  static ObjectId Unpack(uint64_t v) { return {static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v)}; }
  static Collider2D* ColliderOf(b2Fixture* fixture);

 private:
  PhysicsWorld2D();
  class ContactListener;
  class ContactFilter;
  // One collider of a contact, as it was when the event was queued: the collider may be gone by the
  // time the event is delivered, and a collider that went no longer knows its rigid body.
  struct ContactSide {
    ObjectId collider;
    ObjectId object;      // the collider's object
    ObjectId rigidbody;   // null for a collider without one
    ObjectId bodyObject;  // the rigid body's object
  };
  struct PendingEvent {
    enum class Kind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit } kind;
    ContactSide a, b;
    Vector2 relativeVelocity;              // of b relative to a
    std::vector<ContactPoint2D> contacts;  // normals from b towards a
  };

  void SyncBodiesFromObjects();
  void SyncObjectsFromBodies();
  void UpdateTriggers();
  static ContactSide SideOf(ObjectId collider);
  void QueueTrigger(PendingEvent::Kind kind, const std::pair<uint64_t, uint64_t>& pair);
  void Queue(PendingEvent event) { events_.push_back(std::move(event)); }
  // What Box2D reports (see DestroyFixtureForRebuild).
  void Record(PendingEvent event);
  // False for an enter that reached nobody because a side was already gone.
  bool DeliverCollision(const PendingEvent& e, bool enter);
  bool DeliverTrigger(const PendingEvent& e, bool enter);

  static uint64_t nextSerial_;
  uint64_t serial_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactListener> listener_;
  std::unique_ptr<ContactFilter> filter_;
  struct BodyEntry {
    b2Body* body;
    // The object's transform as of the last sync: a difference means code moved the object.
    Vector3 syncedPosition;
    float syncedAngle;  // degrees
  };
  std::vector<BodyEntry> bodies_;
  std::set<std::pair<uint64_t, uint64_t>> triggerPairs_;  // packed collider ids, smaller first
  std::vector<PendingEvent> events_;
  bool holdingEnds_ = false;
  std::vector<PendingEvent> heldEnds_;  // ends of rebuilt fixtures' contacts, settled after the step
  // Held only by the hooks in the engine: expires when that engine (and with it the hooks) is gone.
  std::weak_ptr<int> engineAlive_;
};

}  // namespace puddle
