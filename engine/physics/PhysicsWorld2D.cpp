/*
 * Owns the Box2D world and links it to scene objects. Each fixed step copies moved objects into
 * their bodies, advances Box2D, writes the results back and works out trigger overlaps anew.
 * Contact and trigger changes are queued as events that hold object ids, and DispatchEvents
 * delivers them in the callback phase, by when either side may be gone. Syncing and the trigger
 * scan walk bodies_, so bodies must be created and destroyed through CreateBody and DestroyBody.
 */
#include "engine/physics/PhysicsWorld2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace puddle {

// Bodies and fixtures carry their owner's whole object id (Pack): with less room the index is cut
// off and a fixture no longer finds its collider (Box2D's default is uintptr_t, 32 bits on wasm32).
static_assert(sizeof(b2BodyUserData::pointer) >= sizeof(uint64_t) && sizeof(b2FixtureUserData::pointer) >= sizeof(uint64_t),
              "Box2D's user data must hold a 64-bit object id (build Box2D with B2_USER_SETTINGS)");

namespace {
std::unique_ptr<PhysicsWorld2D> g_world;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Puts the smaller id first, so a pair has one key whichever collider is named first: (7, 3) and
// (3, 7) both give (3, 7).
std::pair<uint64_t, uint64_t> PairKey(ObjectId a, ObjectId b) {
  uint64_t x = PhysicsWorld2D::Pack(a), y = PhysicsWorld2D::Pack(b);
  return x < y ? std::pair{x, y} : std::pair{y, x};
}

// Kinematic bodies count as simulated too.
bool IsSimulatedBody(const b2Body* body) { return body->GetType() != b2_staticBody; }
}  // namespace

// Starts at 1, so a collider's initial worldSerial_ of 0 matches no world.
uint64_t PhysicsWorld2D::nextSerial_ = 1;

// Solid contacts come from Box2D; trigger overlaps are tracked by the world itself (UpdateTriggers),
// so sensors never enter Box2D's contact lists.
class PhysicsWorld2D::ContactFilter : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    if (a->IsSensor() || b->IsSensor()) return false;
    // Solid pairs still go through Box2D's own category, mask and group rules.
    return b2ContactFilter::ShouldCollide(a, b);
  }
};

class PhysicsWorld2D::ContactListener : public b2ContactListener {
 public:
  explicit ContactListener(PhysicsWorld2D& world) : world_(world) {}

  void BeginContact(b2Contact* contact) override { Record(contact, PendingEvent::Kind::CollisionEnter); }
  void EndContact(b2Contact* contact) override { Record(contact, PendingEvent::Kind::CollisionExit); }

 private:
  // Takes down both sides' ids at once, while the colliders can still name their rigid bodies; by
  // delivery time the links may have changed.
  void Record(b2Contact* contact, PendingEvent::Kind kind) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    PendingEvent e{kind, SideOf(Unpack(fa->GetUserData().pointer)), SideOf(Unpack(fb->GetUserData().pointer)), {}, {}};
    b2Vec2 va = fa->GetBody()->GetLinearVelocity(), vb = fb->GetBody()->GetLinearVelocity();
    // B's velocity minus A's is the other side's motion as A sees it; DeliverCollision flips it
    // for B.
    e.relativeVelocity = FromB2(vb - va);
    // Contact points are read for enters only, so an exit carries an empty list.
    if (kind == PendingEvent::Kind::CollisionEnter) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      int n = contact->GetManifold()->pointCount;
      for (int i = 0; i < n; ++i) {
        // Box2D's normal points from A to B; A's view wants it from B towards A.
        e.contacts.push_back({FromB2(wm.points[i]), FromB2(-wm.normal), wm.separations[i]});
      }
    }
    world_.Record(std::move(e));
  }
  PhysicsWorld2D& world_;
};

PhysicsWorld2D::PhysicsWorld2D()
    : serial_(nextSerial_++),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<ContactListener>(*this)),
      filter_(std::make_unique<ContactFilter>()) {
  // Box2D keeps plain pointers to the listener and filter, so this object has to own them for as
  // long as the world uses them.
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
  world_->SetContactListener(nullptr);  // bodies going with the world report no more contacts
}

// A world whose engine has gone counts as absent even though g_world still holds it; the next
// Get() replaces it.
bool PhysicsWorld2D::Exists() { return g_world && !g_world->engineAlive_.expired(); }

PhysicsWorld2D& PhysicsWorld2D::Get() {
  if (Exists()) return *g_world;
  // The previous engine is gone (or there never was a world): its bodies went with its components.
  g_world.reset(new PhysicsWorld2D());
  // The two hooks below hold the lasting references to this token. Once the engine drops its
  // hooks, engineAlive_ expires and Exists() turns false.
  auto alive = std::make_shared<int>(0);
  g_world->engineAlive_ = alive;
  Engine& engine = Engine::Current();
  engine.AddPhaseHook(EnginePhase::FixedStep, "Physics2D step", [alive] {
    // Looks g_world up on each call, so the hook holds no pointer to a particular world.
    if (g_world) g_world->Step();
  });
  engine.AddPhaseHook(EnginePhase::PhysicsCallbacks, "Physics2D callbacks", [alive] {
    if (g_world) g_world->DispatchEvents();
  });
  return *g_world;
}

Vector2 PhysicsWorld2D::Gravity() const { return FromB2(world_->GetGravity()); }
void PhysicsWorld2D::SetGravity(Vector2 gravity) { world_->SetGravity(ToB2(gravity)); }

b2Body* PhysicsWorld2D::CreateBody(const b2BodyDef& def, ObjectId owner) {
  b2BodyDef d = def;
  d.userData.pointer = Pack(owner);
  b2Body* body = world_->CreateBody(&d);
  bodies_.push_back({body, {d.position.x, d.position.y, 0}, d.angle * kRad2Deg});
  // Records the object's real transform as already synced. The definition has no z, so an object
  // at z 5 would otherwise differ from the stored 0 and be teleported on the next step.
  if (auto* c = dynamic_cast<Component*>(Object::Resolve(owner))) {
    bodies_.back().syncedPosition = c->Owner().Position();
    bodies_.back().syncedAngle = c->Owner().EulerAngles().z;
  }
  return body;
}

void PhysicsWorld2D::DestroyBody(b2Body* body) {
  if (!body) return;
  // Trigger pairs are closed while the fixtures still exist, since their collider ids are read
  // from fixture user data.
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    if (Collider2D* c = ColliderOf(f)) ForgetFixture(*c);
  }
  // The entry has to go with the body, or the next sync would follow a dangling pointer.
  std::erase_if(bodies_, [body](const BodyEntry& e) { return e.body == body; });
  world_->DestroyBody(body);  // ends its contacts: exit events are queued
}

Collider2D* PhysicsWorld2D::ColliderOf(b2Fixture* fixture) {
  Object* o = Object::Resolve(Unpack(fixture->GetUserData().pointer));
  return dynamic_cast<Collider2D*>(o);
}

// Copies ids and keeps no pointers. When the collider no longer resolves, the side holds just its
// id and the other fields stay at their defaults.
PhysicsWorld2D::ContactSide PhysicsWorld2D::SideOf(ObjectId collider) {
  ContactSide side;
  side.collider = collider;
  auto* c = dynamic_cast<Collider2D*>(Object::Resolve(collider));
  if (!c) return side;
  side.object = c->Owner().Id();
  if (Rigidbody2D* rb = c->AttachedRigidbody().Get()) {
    side.rigidbody = rb->Id();
    side.bodyObject = rb->Owner().Id();
  }
  return side;
}

void PhysicsWorld2D::QueueTrigger(PendingEvent::Kind kind, const std::pair<uint64_t, uint64_t>& pair) {
  Queue({kind, SideOf(Unpack(pair.first)), SideOf(Unpack(pair.second)), {}, {}});
}

// Ends the collider's trigger overlaps now instead of at the next step. Since the pairs are
// erased, UpdateTriggers will not report these exits again, and a renewed overlap counts as a
// fresh enter.
void PhysicsWorld2D::ForgetFixture(const Collider2D& collider) {
  uint64_t me = Pack(collider.Id());
  for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
    if (it->first == me || it->second == me) {
      QueueTrigger(PendingEvent::Kind::TriggerExit, *it);
      it = triggerPairs_.erase(it);
    } else {
      ++it;
    }
  }
}

void PhysicsWorld2D::DestroyFixtureForRebuild(b2Fixture* fixture) {
  // Box2D reports the ended contacts from inside DestroyFixture, so the flag marks exactly those
  // exits as held.
  holdingEnds_ = true;
  fixture->GetBody()->DestroyFixture(fixture);
  holdingEnds_ = false;
}

// Filters contact events before they are queued. When a resting box is rescaled, its exit is held;
// if the next world step finds the pair touching again, the enter cancels the held exit and
// neither event is delivered.
void PhysicsWorld2D::Record(PendingEvent event) {
  if (event.kind == PendingEvent::Kind::CollisionExit && holdingEnds_) {
    heldEnds_.push_back(std::move(event));
    return;
  }
  if (event.kind == PendingEvent::Kind::CollisionEnter) {
    // A rebuilt shape that touches again: the contact simply goes on.
    auto key = PairKey(event.a.collider, event.b.collider);
    auto held = std::find_if(heldEnds_.begin(), heldEnds_.end(),
                             [&](const PendingEvent& e) { return PairKey(e.a.collider, e.b.collider) == key; });
    if (held != heldEnds_.end()) {
      heldEnds_.erase(held);
      return;
    }
  }
  Queue(std::move(event));
}

// The order matters. Syncing first may rebuild shapes and so hold exits; the world step then shows
// which of those pairs still touch, and exits left over are queued. Triggers come last so they are
// tested at the new positions.
void PhysicsWorld2D::Step() {
  SyncBodiesFromObjects();
  world_->Step(Time::FixedDeltaTime(), kVelocityIterations, kPositionIterations);
  for (PendingEvent& e : heldEnds_) Queue(std::move(e));  // these really ended
  heldEnds_.clear();
  SyncObjectsFromBodies();
  UpdateTriggers();
}

void PhysicsWorld2D::SyncBodiesFromObjects() {
  // Code that moved an object (or scaled it) since the last step moves its body: a teleport.
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyEntry& entry = bodies_[i];
    b2Body* body = entry.body;
    auto* component = dynamic_cast<Component*>(Object::Resolve(Unpack(body->GetUserData().pointer)));
    if (!component) continue;
    SceneObject& object = component->Owner();
    Vector3 p = object.Position();
    float angle = object.EulerAngles().z;
    // Exact comparison works because the stored values were read from the object itself, so an
    // untouched object gives the same numbers back. A rejected position leaves the stored values
    // unchanged.
    if ((!(p == entry.syncedPosition) || angle != entry.syncedAngle) &&
        !detail::RejectNonFinite("object position", {p.x, p.y, angle})) {
      body->SetTransform({p.x, p.y}, angle * kDeg2Rad);
      // A sleeping body would otherwise stay asleep at its new place, and its motion would not be
      // written back to the object.
      body->SetAwake(true);
      entry.syncedPosition = p;
      entry.syncedAngle = angle;
    }
    // Checked even when the body did not move, since a collider on a child object can shift or
    // scale relative to it.
    for (b2Fixture* f = body->GetFixtureList(); f;) {
      b2Fixture* next = f->GetNext();  // a rebuild replaces f
      if (Collider2D* c = ColliderOf(f)) c->RebuildIfMoved();
      f = next;
    }
  }
}

void PhysicsWorld2D::SyncObjectsFromBodies() {
  for (BodyEntry& entry : bodies_) {
    b2Body* body = entry.body;
    // Static and sleeping bodies have not moved in the step, so their objects are left alone.
    if (!IsSimulatedBody(body) || !body->IsAwake()) continue;
    auto* rb = dynamic_cast<Rigidbody2D*>(Object::Resolve(Unpack(body->GetUserData().pointer)));
    if (!rb) continue;
    SceneObject& object = rb->Owner();
    b2Vec2 bp = body->GetPosition();
    // Box2D has no depth, so the object keeps its own z.
    object.SetPosition({bp.x, bp.y, object.Position().z});
    // With fixed rotation the object's angle is left as it is.
    if (!body->IsFixedRotation()) {
      Vector3 e = object.EulerAngles();
      object.SetEulerAngles({e.x, e.y, body->GetAngle() * kRad2Deg});
    }
    // Read back from the object and not from the body: rounding in the conversions would otherwise
    // look like a move by user code and cause a teleport on the next step.
    entry.syncedPosition = object.Position();
    entry.syncedAngle = object.EulerAngles().z;
  }
}

// Collects every trigger pair that overlaps now and compares it with the previous set. If the old
// set was {AB, BC} and the new one is {BC, CD}, CD enters, AB exits and BC stays silent.
void PhysicsWorld2D::UpdateTriggers() {
  std::set<std::pair<uint64_t, uint64_t>> now;
  for (const BodyEntry& entry : bodies_) {
    b2Body* body = entry.body;
    for (b2Fixture* trigger = body->GetFixtureList(); trigger; trigger = trigger->GetNext()) {
      if (!trigger->IsSensor()) continue;
      struct Query : b2QueryCallback {
        b2Fixture* trigger;
        std::set<std::pair<uint64_t, uint64_t>>* out;
        bool ReportFixture(b2Fixture* other) override {
          b2Body* a = trigger->GetBody();
          b2Body* b = other->GetBody();
          // Colliders on one body move together and do not trigger each other.
          if (a == b) return true;
          if (!IsSimulatedBody(a) && !IsSimulatedBody(b)) return true;  // a trigger needs a rigid body on one side
          // The tree query compares only bounding boxes, so the real shapes are tested here.
          if (!b2TestOverlap(trigger->GetShape(), 0, other->GetShape(), 0, a->GetTransform(), b->GetTransform())) return true;
          // Two overlapping triggers find each other from both sides; the ordered key in a set
          // keeps them as one pair.
          out->insert(PairKey(Unpack(trigger->GetUserData().pointer), Unpack(other->GetUserData().pointer)));
          return true;
        }
      } query;
      query.trigger = trigger;
      query.out = &now;
      world_->QueryAABB(&query, trigger->GetAABB(0));
    }
  }
  for (const auto& pair : now) {
    if (!triggerPairs_.contains(pair)) QueueTrigger(PendingEvent::Kind::TriggerEnter, pair);
  }
  for (const auto& pair : triggerPairs_) {
    if (!now.contains(pair)) QueueTrigger(PendingEvent::Kind::TriggerExit, pair);
  }
  triggerPairs_ = std::move(now);
}

namespace {

// Every component of the collider's object and, when different, of its rigid body's object (as they
// were when the event was queued; objects gone since have nobody left to tell).
std::vector<Ref<Component>> HandlersOf(ObjectId object, ObjectId bodyObject) {
  std::vector<Ref<Component>> out;
  auto collect = [&](ObjectId id) {
    SceneObject* o = Ref<SceneObject>::FromId(id).Get();
    if (!o) return;
    for (const auto& c : o->Components()) {
      // The handler interface is separate from Component, so each component has to be asked
      // whether it implements it.
      if (dynamic_cast<ICollisionHandler2D*>(c.get())) out.emplace_back(c.get());
    }
  };
  collect(object);
  // When collider and rigid body sit on the same object, its handlers are collected once, so none
  // is called twice.
  if (!bodyObject.IsNull() && !(bodyObject == object)) collect(bodyObject);
  return out;
}

template <class F>
void CallHandlers(ObjectId object, ObjectId bodyObject, const char* what, F&& call) {
  // The list is complete before the first call, so a handler may add or remove components without
  // disturbing the loop.
  for (const Ref<Component>& ref : HandlersOf(object, bodyObject)) {
    Component* c = ref.Get();
    if (!c) continue;  // destroyed by an earlier handler
    auto* handler = dynamic_cast<ICollisionHandler2D*>(c);
    Engine::SafeCall(what, [&] { call(*handler); });
  }
}

}  // namespace

// An enter needs both colliders alive. An exit reaches every side whose collider still exists, also
// when the other one has been destroyed since: the contact ended all the same (its Ref reads null).
// A destroyed collider's own side hears nothing.
bool PhysicsWorld2D::DeliverCollision(const PendingEvent& e, bool enter) {
  const char* what = enter ? "OnCollisionEnter2D" : "OnCollisionExit2D";
  // False tells DispatchEvents that nobody heard this enter.
  if (enter && (!Ref<Collider2D>::FromId(e.a.collider) || !Ref<Collider2D>::FromId(e.b.collider))) return false;
  for (int side = 0; side < 2; ++side) {
    const ContactSide& me = side == 0 ? e.a : e.b;
    const ContactSide& them = side == 0 ? e.b : e.a;
    Ref<Collider2D> self = Ref<Collider2D>::FromId(me.collider);
    // Tested for each side in turn, because a handler on the first side may have destroyed the
    // second side's collider.
    if (!self) continue;
    Collision2D c;
    c.collider_ = Ref<Collider2D>::FromId(them.collider);
    c.otherCollider_ = self;
    c.rigidbody_ = Ref<Rigidbody2D>::FromId(them.rigidbody);
    // The object comes from the ids taken when the event was queued, so it still resolves if only
    // the collider or rigid body component is gone.
    c.object_ = Ref<SceneObject>::FromId(them.rigidbody.IsNull() ? them.object : them.bodyObject);
    // Recorded from A's view: (3, 0) for A is delivered to B as (-3, 0). The normals are flipped
    // below for the same reason.
    c.relativeVelocity_ = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
    c.contacts_ = e.contacts;
    if (side == 1) {
      for (auto& p : c.contacts_) p.normal = -p.normal;
    }
    CallHandlers(me.object, me.bodyObject, what, [&](ICollisionHandler2D& h) {
      if (enter) h.OnCollisionEnter2D(c);
      else h.OnCollisionExit2D(c);
    });
  }
  return true;
}

// Follows the same rules as DeliverCollision: an enter needs both colliders, while an exit goes to
// each side whose own collider still exists.
bool PhysicsWorld2D::DeliverTrigger(const PendingEvent& e, bool enter) {
  const char* what = enter ? "OnTriggerEnter2D" : "OnTriggerExit2D";
  if (enter && (!Ref<Collider2D>::FromId(e.a.collider) || !Ref<Collider2D>::FromId(e.b.collider))) return false;
  for (int side = 0; side < 2; ++side) {
    const ContactSide& me = side == 0 ? e.a : e.b;
    const ContactSide& them = side == 0 ? e.b : e.a;
    if (!Ref<Collider2D>::FromId(me.collider)) continue;
    Ref<Collider2D> other = Ref<Collider2D>::FromId(them.collider);
    CallHandlers(me.object, me.bodyObject, what, [&](ICollisionHandler2D& h) {
      if (!enter) {
        h.OnTriggerExit2D(other);
      } else if (Collider2D* o = other.Get()) {  // an earlier handler may have destroyed it
        h.OnTriggerEnter2D(*o);
      }
    });
  }
  return true;
}

void PhysicsWorld2D::DispatchEvents() {
  // Handlers may move, enable or destroy things, which can queue new events: those wait for the next frame.
  std::vector<PendingEvent> events;
  events.swap(events_);
  // A contact whose enter reached nobody (a side went first) keeps its exit quiet as well.
  std::set<std::pair<uint64_t, uint64_t>> unheard;
  for (const PendingEvent& e : events) {
    auto key = PairKey(e.a.collider, e.b.collider);
    switch (e.kind) {
      case PendingEvent::Kind::CollisionEnter:
        if (!DeliverCollision(e, true)) unheard.insert(key);
        break;
      case PendingEvent::Kind::CollisionExit:
        // The erase both tests and uses up the mark, so only the exit that matches the unheard
        // enter is dropped and a later contact of the same pair is heard.
        if (!unheard.erase(key)) DeliverCollision(e, false);
        break;
      case PendingEvent::Kind::TriggerEnter:
        if (!DeliverTrigger(e, true)) unheard.insert(key);
        break;
      case PendingEvent::Kind::TriggerExit:
        if (!unheard.erase(key)) DeliverTrigger(e, false);
        break;
    }
  }
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPoint(Vector2 point, const ContactFilter2D& filter) {
  struct Query : b2QueryCallback {
    b2Vec2 p;
    const ContactFilter2D* filter;
    std::vector<Collider2D*> out;
    bool ReportFixture(b2Fixture* f) override {
      // The query box and the tree's boxes are only a rough match; this exact test decides.
      if (!f->TestPoint(p)) return true;
      Collider2D* c = ColliderOf(f);
      if (c && !filter->IsFiltering(*c)) out.push_back(c);
      return true;
    }
  } q;
  q.p = ToB2(point);
  q.filter = &filter;
  // Box2D queries by area, so the point becomes a box 0.0002 wide around it.
  b2AABB box{{point.x - 1e-4f, point.y - 1e-4f}, {point.x + 1e-4f, point.y + 1e-4f}};
  world_->QueryAABB(&q, box);
  return q.out;
}

std::vector<RaycastHit2D> PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                                  const ContactFilter2D& filter) {
  std::vector<RaycastHit2D> hits;
  // Colliders the ray starts in are hit at its origin (this also serves a ray with no 2D direction,
  // the straight-on camera's ray through a touch).
  for (Collider2D* c : OverlapPoint(origin, filter)) {
    RaycastHit2D h;
    h.collider = c;
    h.point = origin;
    // With no direction this is a zero normal. Distance and fraction keep their 0, which sorts
    // these hits to the front.
    h.normal = -direction.Normalized();
    hits.push_back(h);
  }
  Vector2 dir = direction.Normalized();
  if (dir.SqrMagnitude() > 0 && distance > 0) {
    // Box2D needs a finite end point, so an unlimited ray is cast for 1,000,000 units, and
    // fractions then refer to that length.
    float length = std::isfinite(distance) ? distance : 1e6f;
    struct Cast : b2RayCastCallback {
      const ContactFilter2D* filter;
      std::vector<RaycastHit2D>* hits;
      float length;
      float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(f);
        if (!c || filter->IsFiltering(*c)) return -1.0f;  // ignore and go on
        for (const auto& h : *hits)
          if (h.collider.Get() == c) return 1.0f;  // already hit at the origin
        RaycastHit2D h;
        h.collider = c;
        h.point = FromB2(point);
        h.normal = FromB2(normal);
        h.fraction = fraction;
        // A fraction of 0.25 on a cast of 20 units is a distance of 5.
        h.distance = fraction * length;
        hits->push_back(h);
        return 1.0f;  // keep going: we want every hit, sorted below
      }
    } cast;
    cast.filter = &filter;
    cast.hits = &hits;
    cast.length = length;
    b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * length);
    world_->RayCast(&cast, p1, p2);
  }
  // Box2D reports hits in no set order. The stable sort keeps hits with equal fractions in the
  // order they were found, the origin hits first.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
  return hits;
}

std::vector<Collider2D*> PhysicsWorld2D::Overlap(const Collider2D& collider, const ContactFilter2D& filter) {
  std::vector<Collider2D*> out;
  b2Fixture* mine = collider.Fixture();
  if (!mine) return out;
  struct Query : b2QueryCallback {
    const SceneObject* self;
    b2Fixture* mine;
    const ContactFilter2D* filter;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
      // Skips the collider itself and everything carried by the same body.
      if (f == mine || f->GetBody() == mine->GetBody()) return true;
      if (!b2TestOverlap(mine->GetShape(), 0, f->GetShape(), 0, mine->GetBody()->GetTransform(), f->GetBody()->GetTransform()))
        return true;
      Collider2D* c = ColliderOf(f);
      // The owner test is needed besides the body test: two colliders on one object without a
      // rigid body each have their own static body.
      if (c && &c->Owner() != self && !filter->IsFiltering(*c)) out->push_back(c);
      return true;
    }
  } q;
  q.self = &collider.Owner();
  q.mine = mine;
  q.filter = &filter;
  q.out = &out;
  world_->QueryAABB(&q, mine->GetAABB(0));
  return out;
}

}  // namespace puddle
