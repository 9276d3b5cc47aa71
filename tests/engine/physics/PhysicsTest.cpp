/*
 * Builds small scenes in code, steps the engine in frames of 1/60 s and compares positions,
 * velocities, heard contacts and query results with values worked out by hand. Physics runs in
 * fixed steps of 0.02 s, longer than a frame, so a frame may pass without a step and the tests
 * wait a few frames before they expect an event. ContactRecorder components keep what they hear in
 * order, which lets a test count events by name and inspect the first. Gravity is set through
 * Physics2D itself; tests that want none switch it off after their scene exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Time.hpp"
#include "engine/physics/ObservableCollision2DTrigger.hpp"
#include "engine/physics/PhysicsMaterial2D.hpp"
#include "tests/engine/physics/PhysicsTestScene.hpp"

namespace puddle {

namespace physicstest {
// Either reference may come back null, in which case an empty name is stored and the event still
// counts. The tag is asked of the collision rather than of the collider, so it needs no null check
// here.
void ContactRecorder::Record(const char* what, const Collision2D& c) {
  Collider2D* other = c.Collider().Get();
  SceneObject* object = c.Object().Get();
  heard.push_back({what, other ? other->Owner().Name() : "", c.Tag(), object ? object->Name() : "", Time::FrameCount()});
}
// Needs a live collider, as it takes a reference. The exit callback tests its Ref before coming
// here and writes a blank entry with frame 0 when the collider is gone.
void ContactRecorder::RecordTrigger(const char* what, Collider2D& other) {
  heard.push_back({what, other.Owner().Name(), other.Owner().Tag(), "", Time::FrameCount()});
}
}  // namespace physicstest

namespace {

using physicstest::ContactRecorder;
using physicstest::PhysicsScene;

// The drop over 50 steps is 9.81 · 0.0004 · 1275 = 5.003, while the exact parabola gives 4.905.
// The tolerance of 1e-3 therefore pins the integration order and the step count, not just gravity.
TEST(Physics2D, ABodyFallsUnderGravityAtFiftyHertz) {
  PhysicsScene s;
  Rigidbody2D& ball = s.Ball("Ball", {0, 10});
  s.Seconds(1.0f);  // 60 frames = 50 steps
  EXPECT_NEAR(ball.Velocity().y, -9.81f, 0.01f);
  // Semi-implicit Euler over 50 steps: y = 10 - g dt² n(n+1)/2.
  EXPECT_NEAR(ball.Owner().Position().y, 10.0f - 9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
  EXPECT_NEAR(ball.Owner().Position().x, 0.0f, 1e-6f);
}

TEST(Physics2D, GravityScaleAndKinematicBodiesFollowTheirSettings) {
  PhysicsScene s;
  Rigidbody2D& light = s.Ball("Light", {0, 0});
  light.SetGravityScale(0.5f);
  Rigidbody2D& kinematic = s.Ball("Kinematic", {5, 0});
  kinematic.SetBodyType(RigidbodyType2D::Kinematic);
  // A kinematic body still moves by its velocity but takes nothing from gravity: from x = 5 at 1
  // unit/s it is at 6 after a second, with y unchanged.
  kinematic.SetVelocity({1, 0});
  s.Seconds(1.0f);
  EXPECT_NEAR(light.Velocity().y, -9.81f * 0.5f, 0.01f);
  EXPECT_NEAR(kinematic.Owner().Position().x, 6.0f, 1e-3f);
  EXPECT_NEAR(kinematic.Owner().Position().y, 0.0f, 1e-6f);
}

TEST(Physics2D, ImpulseChangesVelocityAtOnceAndForceOverOneStep) {
  PhysicsScene s;
  Physics2D::SetGravity({0, 0});
  Rigidbody2D& a = s.Ball("A", {0, 0});
  a.SetMass(2.0f);
  // An impulse is divided by the mass and added right away: 1 / 2 = 0.5, read back before any
  // frame has run.
  a.AddForce({1, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(a.Velocity().x, 0.5f, 1e-5f);
  Rigidbody2D& b = s.Ball("B", {5, 0});
  // The default mode acts over the length of a step: 10 · 0.02 s on a mass of 1 gives 0.2.
  b.AddForce({10, 0});
  s.Frames(2);  // frames of 1/60 s: exactly one 0.02 s step has run
  EXPECT_NEAR(b.Velocity().x, 10.0f * 0.02f, 1e-5f);
  // Five frames make 0.083 s, so three more steps have run by now. A force that was kept would
  // have brought the speed to 0.8.
  s.Frames(3);  // the force was cleared after its step
  EXPECT_NEAR(b.Velocity().x, 10.0f * 0.02f, 1e-5f);
}

TEST(Physics2D, BodiesBounceOffWallsWithABouncyMaterial) {
  PhysicsScene s;
  Physics2D::SetGravity({0, 0});
  PhysicsMaterial2D bouncy;
  bouncy.SetBounciness(1.0f);
  bouncy.SetFriction(0.0f);
  // The walls are 1 wide and centred at ±5.5, so their inner faces are at ±5 and a ball of radius
  // 0.5 turns round with its centre at ±4.5. The limits of 4.55 leave 0.05 for solver slop.
  s.Wall("Left", {-5.5f, 0}, {1, 20});
  s.Wall("Right", {5.5f, 0}, {1, 20});
  Rigidbody2D& ball = s.Ball("Ball", {0, 0});
  ball.Owner().GetComponent<CircleCollider2D>()->SetSharedMaterial(&bouncy);
  ball.SetVelocity({6, 0});
  float minX = 0, maxX = 0;
  bool reversed = false;
  // 300 frames are 5 s, or 30 units of travel at speed 6. The first wall is 4.5 away and each
  // crossing is 9, so the ball hits right, left and right again; the extremes are gathered per
  // frame because the end position alone would not show this.
  for (int i = 0; i < 300; ++i) {
    s.Frames(1);
    float x = ball.Owner().Position().x;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    if (ball.Velocity().x < 0) reversed = true;
  }
  EXPECT_TRUE(reversed);
  EXPECT_LT(maxX, 4.55f);  // never passes the wall faces at ±5
  EXPECT_GT(minX, -4.55f);
  EXPECT_LT(minX, -3.0f);                                 // and it did reach the left wall after the right one
  EXPECT_NEAR(std::fabs(ball.Velocity().x), 6.0f, 0.1f);  // a perfect bounce keeps its speed
}

// A slow or glancing hit bounces only below the smaller bounce threshold of the two colliders;
// otherwise the ball loses its speed along the normal and slides along the floor.
TEST(Physics2D, SlowHitsBounceOnlyAboveTheBounceThresholdOfTheContact) {
  struct Case {
    const char* name;
    Vector2 velocity;      // towards the floor below
    float ballThreshold;   // < 0: the ball has no material of its own
    float floorThreshold;  // < 0: the floor has no material (the default threshold of 1 m/s)
    bool bounces;
  };
  // Only the speed along the normal counts: {2, -0.3} moves at about 2 but meets the floor at 0.3,
  // below the default of 1. With 1.0 on the ball and 0.05 on the floor the smaller value decides,
  // so 0.3 is enough to bounce.
  const Case cases[] = {
      {"fast straight hit, default thresholds", {0, -3}, PhysicsMaterial2D::kDefaultBounceThreshold, -1, true},
      {"slow straight hit, default thresholds", {0, -0.5f}, PhysicsMaterial2D::kDefaultBounceThreshold, -1, false},
      {"glancing hit, default thresholds", {2, -0.3f}, PhysicsMaterial2D::kDefaultBounceThreshold, -1, false},
      {"glancing hit, low threshold on the ball only", {2, -0.3f}, 0.05f, -1, true},
      {"glancing hit, low threshold on the floor only", {2, -0.3f}, 1.0f, 0.05f, true},
      {"slow straight hit, low thresholds", {0, -0.5f}, 0.05f, 0.05f, true},
      {"slower than the low threshold", {0, -0.03f}, 0.05f, 0.05f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene s;
    Physics2D::SetGravity({0, 0});
    PhysicsMaterial2D ballMaterial;
    ballMaterial.SetBounciness(1.0f);
    ballMaterial.SetFriction(0.0f);
    ballMaterial.SetBounceThreshold(c.ballThreshold);
    PhysicsMaterial2D floorMaterial;
    floorMaterial.SetFriction(0.0f);
    floorMaterial.SetBounceThreshold(c.floorThreshold);
    BoxCollider2D& floor = s.Wall("Floor", {0, -1.0f}, {40, 1});  // top face at y = -0.5
    // A floor threshold of -1 must not reach the collider through the material. The setter turns
    // negatives into 0, and 0 would then be the smaller threshold and make the slow hits bounce.
    if (c.floorThreshold >= 0) floor.SetSharedMaterial(&floorMaterial);
    Rigidbody2D& ball = s.Ball("Ball", {0, 0.02f}, 0.5f);  // 0.02 above the floor
    ball.Owner().GetComponent<CircleCollider2D>()->SetSharedMaterial(&ballMaterial);
    ball.SetVelocity(c.velocity);
    // The gap of 0.02 takes 0.67 s at a speed of 0.03, more than the 0.5 s that 30 frames give, so
    // the slowest case runs for 2 s.
    s.Frames(std::fabs(c.velocity.y) < 0.1f ? 120 : 30);
    EXPECT_NEAR(ball.Velocity().x, c.velocity.x, 1e-3f);  // no friction along the floor
    if (c.bounces) {
      EXPECT_NEAR(ball.Velocity().y, -c.velocity.y, 0.02f);  // back up at the speed it came
    } else {
      EXPECT_NEAR(ball.Velocity().y, 0.0f, 0.02f);  // stopped on the floor, sliding at most
    }
  }
  // Negative thresholds are clamped to zero rather than stored or refused.
  PhysicsMaterial2D material;
  material.SetBounceThreshold(-2);
  EXPECT_EQ(material.BounceThreshold(), 0.0f);
}

TEST(Physics2D, CollisionEnterAndExitReachBothSidesWithTheOtherColliderAndItsTag) {
  PhysicsScene s;
  BoxCollider2D& floor = s.Wall("Floor", {0, -1}, {10, 1});
  floor.Owner().SetTag("ground");
  auto* floorEars = floor.Owner().AddComponent<ContactRecorder>();
  Rigidbody2D& ball = s.Ball("Ball", {0, 1});
  ball.Owner().SetTag("slime");
  auto* ballEars = ball.Owner().AddComponent<ContactRecorder>();
  // The ball has 1 unit to fall and lands after about 0.45 s, so the rest of the second checks
  // that lying on the floor adds no further enter events.
  s.Seconds(1.0f);
  ASSERT_EQ(ballEars->Count("CollisionEnter"), 1);
  EXPECT_EQ(ballEars->heard[0].other, "Floor");
  EXPECT_EQ(ballEars->heard[0].tag, "ground");
  // The floor has no rigid body, so the collision names the collider's own object here; with a
  // body it names the body's object, as the child collider test shows.
  EXPECT_EQ(ballEars->heard[0].object, "Floor");
  ASSERT_EQ(floorEars->Count("CollisionEnter"), 1);
  EXPECT_EQ(floorEars->heard[0].other, "Ball");
  EXPECT_EQ(floorEars->heard[0].tag, "slime");
  EXPECT_EQ(ballEars->Count("CollisionExit"), 0);
  // At 8 units/s upwards the ball would peak only after about 0.8 s. It is still rising when the
  // half second ends, so no second landing can blur the counts.
  ball.SetVelocity({0, 8});  // off it goes
  s.Seconds(0.5f);
  EXPECT_EQ(ballEars->Count("CollisionExit"), 1);
  EXPECT_EQ(floorEars->Count("CollisionExit"), 1);
}

TEST(Physics2D, AColliderOnAChildMovesWithTheBodyAndReportsToTheBodysObject) {
  // The bouncing-slime template: rigid body on the root, the touch collider on a child.
  PhysicsScene s;
  Physics2D::SetGravity({0, 0});
  Ref<SceneObject> slime = s.Object("Slime", {0, 0});
  slime->SetTag("game07Slime");
  auto* rb = slime->AddComponent<Rigidbody2D>();
  // The recorder sits on the root while the only collider is on the child: a contact of the child
  // is delivered to the object that carries the body.
  auto* ears = slime->AddComponent<ContactRecorder>();
  Ref<SceneObject> hit = s.Object("Hit", {0, 0}, slime);
  hit->SetLocalPosition({0.5f, 0, 0});
  auto* circle = hit->AddComponent<CircleCollider2D>();
  // The body is found on the parent, as the child has none of its own.
  EXPECT_EQ(circle->AttachedRigidbody().Get(), rb);
  Ref<SceneObject> other = s.Object("Other", {3, 0});
  other->SetTag("game07Slime");
  other->AddComponent<Rigidbody2D>();
  other->AddComponent<CircleCollider2D>();
  auto* otherEars = other->AddComponent<ContactRecorder>();
  rb->SetVelocity({3, 0});
  s.Seconds(1.0f);
  ASSERT_GE(ears->Count("CollisionEnter"), 1);
  EXPECT_EQ(ears->heard[0].other, "Other");
  ASSERT_GE(otherEars->Count("CollisionEnter"), 1);
  EXPECT_EQ(otherEars->heard[0].other, "Hit");
  EXPECT_EQ(otherEars->heard[0].object, "Slime");  // the other side's rigid body object
  // Only the root was tagged, so the tag follows the body's object, while the collider's name is
  // still that of the child.
  EXPECT_EQ(otherEars->heard[0].tag, "game07Slime");
  // The child collider sits 0.5 to the right of the body: contact came when the root was ~1 unit away.
  EXPECT_GT(other->Position().x - slime->Position().x, 1.4f);
}

// One side needs a rigid body for a trigger to report, and here it is the light. The slime is
// static and has no trigger of its own, yet it hears the same events.
TEST(Physics2D, TriggersReportEnterAndExitOnceEachToBothSides) {
  PhysicsScene s;
  // A static slime (no rigid body) and a kinematic light with a trigger, moved by code as a drag does.
  Ref<SceneObject> slime = s.Object("Slime", {2, 0});
  slime->AddComponent<CircleCollider2D>();
  auto* slimeEars = slime->AddComponent<ContactRecorder>();
  Ref<SceneObject> light = s.Object("Light", {-3, 0});
  light->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  auto* find = light->AddComponent<CircleCollider2D>();
  find->SetIsTrigger(true);
  auto* lightEars = light->AddComponent<ContactRecorder>();
  s.Frames(5);
  EXPECT_TRUE(lightEars->heard.empty());
  light->SetPosition({1.8f, 0, 0});
  // Three frames are 0.05 s, which holds at least two fixed steps whatever time was left over from
  // before. A single frame could end before physics has seen the new position.
  s.Frames(3);
  ASSERT_EQ(lightEars->Count("TriggerEnter"), 1);
  EXPECT_EQ(lightEars->heard[0].other, "Slime");
  ASSERT_EQ(slimeEars->Count("TriggerEnter"), 1);
  EXPECT_EQ(slimeEars->heard[0].other, "Light");
  EXPECT_EQ(slimeEars->Count("CollisionEnter"), 0);  // a trigger never collides
  light->SetPosition({2.2f, 0.1f, 0});               // still overlapping: no new events
  s.Frames(3);
  EXPECT_EQ(lightEars->Count("TriggerEnter"), 1);
  light->SetPosition({8, 0, 0});
  s.Frames(3);
  EXPECT_EQ(lightEars->Count("TriggerExit"), 1);
  EXPECT_EQ(slimeEars->Count("TriggerExit"), 1);
}

TEST(Physics2D, TriggerStreamsFilteredToOneColliderSeeOnlyItsContacts) {
  // The light that finds slimes: a stream of the slime's trigger contacts with exactly the light.
  PhysicsScene s;
  Ref<SceneObject> slime = s.Object("Slime", {0, 0});
  slime->AddComponent<CircleCollider2D>();
  Ref<SceneObject> light = s.Object("Light", {-5, 0});
  light->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  auto* find = light->AddComponent<CircleCollider2D>();
  find->SetIsTrigger(true);
  Ref<SceneObject> stranger = s.Object("Stranger", {5, 0});
  stranger->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  stranger->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
  // The filter compares references, so it passes this very collider and no other, even one of the
  // same shape on a similar object.
  Ref<Collider2D> target = find;
  int enters = 0, exits = 0;
  bool completed = false;
  auto& trigger = ObservableCollision2DTrigger::On(*slime);
  EXPECT_EQ(&ObservableCollision2DTrigger::On(*slime), &trigger);  // one per object
  // The third callback is the completion handler. It is what shows, at the end of the test, that
  // the stream closes with its object.
  trigger.OnTriggerEnter2DAsObservable()
      .Where([target](const Ref<Collider2D>& c) { return c == target; })
      .Subscribe([&](const Ref<Collider2D>&) { ++enters; }, [](std::exception_ptr) {}, [&] { completed = true; });
  trigger.OnTriggerExit2DAsObservable()
      .Where([target](const Ref<Collider2D>& c) { return c == target; })
      .Subscribe([&](const Ref<Collider2D>&) { ++exits; });
  // The stranger goes first and stays inside the slime while the light comes and goes, so an
  // unfiltered stream would already have counted an enter here.
  stranger->SetPosition({0.5f, 0, 0});
  s.Frames(3);
  EXPECT_EQ(enters, 0);
  light->SetPosition({-0.5f, 0, 0});
  s.Frames(3);
  EXPECT_EQ(enters, 1);
  light->SetPosition({-5, 0, 0});
  s.Frames(3);
  EXPECT_EQ(exits, 1);
  // Destruction is only requested at this point; the frame that follows carries it out and
  // completes the stream.
  s.engine().RequestDestroy(slime.Get());
  s.Frames(1);
  EXPECT_TRUE(completed);
}

// The circles overlap and one is a trigger, but neither object has a rigid body, so the pair stays
// silent.
TEST(Physics2D, TwoStaticCollidersNeverTrigger) {
  PhysicsScene s;
  Ref<SceneObject> a = s.Object("A", {0, 0});
  a->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
  auto* ears = a->AddComponent<ContactRecorder>();
  s.Object("B", {0.2f, 0})->AddComponent<CircleCollider2D>();
  s.Frames(5);
  EXPECT_TRUE(ears->heard.empty());
}

TEST(Physics2D, DisablingAColliderEndsItsContacts) {
  PhysicsScene s;
  Ref<SceneObject> slime = s.Object("Slime", {0, 0});
  auto* slimeCollider = slime->AddComponent<CircleCollider2D>();
  auto* slimeEars = slime->AddComponent<ContactRecorder>();
  Ref<SceneObject> light = s.Object("Light", {0.3f, 0});
  light->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  light->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
  s.Frames(3);
  ASSERT_EQ(slimeEars->Count("TriggerEnter"), 1);
  slimeCollider->SetEnabled(false);
  s.Frames(1);
  EXPECT_EQ(slimeEars->Count("TriggerExit"), 1);
  // Compared with the slime's collider instead of null because the light's trigger lies near this
  // point too and may be what the query finds.
  EXPECT_NE(Physics2D::OverlapPoint({0, 0}).Get(), slimeCollider);
  // Nothing has moved, but the disabled collider had ended its contact, so enabling it starts a
  // new one and the count goes to 2.
  slimeCollider->SetEnabled(true);
  s.Frames(3);
  EXPECT_EQ(slimeEars->Count("TriggerEnter"), 2);
}

TEST(Physics2D, ARadiusChangeTakesEffectAtOnceForQueriesAndContacts) {
  PhysicsScene s;
  s.Wall("Floor", {0, -0.5f}, {20, 1});  // top face at y = 0
  Rigidbody2D& ball = s.Ball("Ball", {0, 0.5f}, 0.5f);
  auto* circle = ball.Owner().GetComponent<CircleCollider2D>();
  s.Seconds(1.0f);
  EXPECT_NEAR(ball.Owner().Position().y, 0.5f, 0.02f);  // resting on the floor
  EXPECT_FALSE(circle->OverlapPoint({0.9f, 0.5f}));
  // The bottom of the circle now lies at y = -0.5, half a unit inside the floor. The following
  // second gives the solver time to lift the centre from 0.5 to 1.0.
  circle->SetRadius(1.0f);
  EXPECT_TRUE(circle->OverlapPoint({0.9f, 0.5f}));  // same frame, no step needed
  EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.5f}).Get(), circle);
  s.Seconds(1.0f);
  EXPECT_NEAR(ball.Owner().Position().y, 1.0f, 0.02f);  // the bigger ball was pushed up by the floor
  EXPECT_NEAR(ball.Mass(), 1.0f, 1e-6f);                // the set mass does not follow the size
}

TEST(Physics2D, ScaleAndOffsetShapeTheCollider) {
  PhysicsScene s;
  Ref<SceneObject> o = s.Object("Box", {10, 0});
  o->SetLocalScale({2, 3, 1});
  auto* box = o->AddComponent<BoxCollider2D>();
  // The offset is in local units and is scaled with the object: 1 · 2 puts the centre at x = 12,
  // and the scaled width of 2 puts the left edge at 11.
  box->SetOffset({1, 0});
  Rect b = box->Bounds();
  EXPECT_NEAR(b.x, 11.0f, 1e-3f);  // centre 10 + 1·2, half width 1
  EXPECT_NEAR(b.width, 2.0f, 1e-3f);
  EXPECT_NEAR(b.height, 3.0f, 1e-3f);
  o->SetPosition({0, 0, 0});  // moved by code: the static body follows at the next step
  s.Frames(2);
  // With the object at the origin the box spans x from 1 to 3. The second point, 11.5, was inside
  // it before the move and must be free now.
  EXPECT_TRUE(box->OverlapPoint({2.9f, 0}));
  EXPECT_FALSE(box->OverlapPoint({11.5f, 0}));
}

TEST(Physics2D, RaycastFindsTheNearestColliderAndWhatItStartsIn) {
  PhysicsScene s;
  s.Wall("Near", {3, 0}, {1, 1});
  s.Wall("Far", {6, 0}, {1, 1});
  BoxCollider2D& layered = s.Wall("Layered", {0, 5}, {1, 1});
  layered.Owner().SetLayer(8);
  // The near box is 1 wide around x = 3, so the ray meets its face at 2.5, and the normal points
  // back towards the origin. The layered box at y = 5 is off this ray and serves the mask checks
  // below.
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->Owner().Name(), "Near");
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.0f));  // too short
  auto all = Physics2D::RaycastAll({0, 0}, {1, 0}, 10);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider->Owner().Name(), "Far");
  // A ray with no 2D direction (a touch through the straight-on camera) finds what is under it.
  RaycastHit2D under = Physics2D::Raycast({3.2f, 0.2f}, {0, 0}, 10);
  // The start point lies inside the near box, which spans 2.5 to 3.5, hence a hit at distance 0.
  // With no collider under the point, as at {1, 1}, the result converts to false.
  ASSERT_TRUE(under);
  EXPECT_EQ(under.collider->Owner().Name(), "Near");
  EXPECT_FLOAT_EQ(under.distance, 0.0f);
  EXPECT_FALSE(Physics2D::Raycast({1, 1}, {0, 0}, 10));
  // The mask has one bit per layer. The box is on layer 8, so 1 << 3 leaves it out and 1 << 8 lets
  // it through.
  EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, 0}, 10, 1 << 3));
  EXPECT_TRUE(Physics2D::Raycast({0, 5}, {0, 0}, 10, 1 << 8));
}

TEST(Physics2D, OverlapColliderFiltersTriggersAndLeavesUnusedSlotsEmpty) {
  PhysicsScene s;
  Ref<SceneObject> light = s.Object("Light", {0, 0});
  auto* drag = light->AddComponent<CircleCollider2D>();
  drag->SetRadius(1.0f);
  light->AddComponent<BoxCollider2D>();  // same object: never reported against itself
  s.Object("Solid", {0.5f, 0})->AddComponent<CircleCollider2D>();
  auto* trigger = s.Object("Trigger", {-0.5f, 0})->AddComponent<CircleCollider2D>();
  trigger->SetIsTrigger(true);
  s.Object("Away", {5, 0})->AddComponent<CircleCollider2D>();

  std::array<Ref<Collider2D>, 10> results;
  // The default filter drops triggers, which leaves only the solid circle. The return value is the
  // number of slots filled, counted from the front.
  int n = drag->OverlapCollider(ContactFilter2D{}, results);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(results[0]->Owner().Name(), "Solid");
  for (int i = 1; i < 10; ++i) EXPECT_TRUE(results[i] == nullptr);

  std::vector<Ref<Collider2D>> all;
  // Without a filter the trigger is counted as well. The box on the same object overlaps too but
  // stays out, which keeps the result at 2 and not 3.
  EXPECT_EQ(Physics2D::OverlapCollider(*drag, ContactFilter2D::NoFilter(), all), 2);
  std::array<Ref<Collider2D>, 1> one;
  EXPECT_EQ(drag->OverlapCollider(ContactFilter2D::NoFilter(), one), 1);  // never more than there is room for
}

// Smaller z is nearer the front. The objects are made in the order back, front, middle, so neither
// creation order nor its reverse would pass. The front one is a trigger, which point queries do
// report.
TEST(Physics2D, OverlapPointAllListsCollidersFrontToBack) {
  PhysicsScene s;
  Ref<SceneObject> back = s.Object("Back", {0, 0});
  // Set again because the scene helper places objects at z = 0.
  back->SetPosition({0, 0, 5});
  back->AddComponent<CircleCollider2D>();
  Ref<SceneObject> front = s.Object("Front", {0, 0});
  front->SetPosition({0, 0, -1});
  front->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  Ref<SceneObject> middle = s.Object("Middle", {0, 0});
  middle->AddComponent<CircleCollider2D>();
  auto all = Physics2D::OverlapPointAll({0.1f, 0.1f});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->Owner().Name(), "Front");
  EXPECT_EQ(all[1]->Owner().Name(), "Middle");
  EXPECT_EQ(all[2]->Owner().Name(), "Back");
  EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f})->Owner().Name(), "Front");
}

TEST(Physics2D, ARigidBodyAddedAfterItsColliderTakesTheColliderOver) {
  PhysicsScene s;
  Ref<SceneObject> o = s.Object("Late", {0, 5});
  auto* circle = o->AddComponent<CircleCollider2D>();
  EXPECT_TRUE(circle->AttachedRigidbody() == nullptr);
  // Adding the body claims a collider that already exists on the object, so the order in which the
  // two components are added does not matter.
  auto* rb = o->AddComponent<Rigidbody2D>();
  EXPECT_EQ(circle->AttachedRigidbody().Get(), rb);
  s.Seconds(0.5f);
  EXPECT_LT(o->Position().y, 4.0f);  // it falls now
  // Disabling the body gives the collider back to the static world where it is now, not at the
  // height of 5 where it began; the last check queries the current y for that reason.
  rb->SetEnabled(false);             // and stays put as a static collider again
  EXPECT_TRUE(circle->AttachedRigidbody() == nullptr);
  float y = o->Position().y;
  s.Seconds(0.5f);
  EXPECT_FLOAT_EQ(o->Position().y, y);
  EXPECT_TRUE(circle->OverlapPoint({0, y}));
}

TEST(Physics2D, DestroyingObjectsMidContactIsSafe) {
  PhysicsScene s;
  s.Wall("Floor", {0, -1}, {10, 1});
  Rigidbody2D& ball = s.Ball("Ball", {0, 0});
  auto* ears = ball.Owner().AddComponent<ContactRecorder>();
  s.Seconds(0.5f);
  ASSERT_EQ(ears->Count("CollisionEnter"), 1);
  Ref<SceneObject> floor = Ref<SceneObject>(s.engine().FindObject("Floor"));
  s.engine().RequestDestroy(floor.Get());
  // References taken before the frames run are checked after them: the one to the floor turns null
  // once the object is destroyed, while the ball's stays valid.
  Ref<SceneObject> ballObject = ball.OwnerRef();
  s.Frames(30);
  EXPECT_TRUE(floor == nullptr);
  EXPECT_LT(ballObject->Position().y, -1.0f);  // nothing holds it up any more
}

TEST(Physics2D, NonFiniteValuesAreIgnoredAndTheWorldGoesOn) {
  PhysicsScene s;
  s.Wall("Floor", {0, -1}, {10, 1});
  Rigidbody2D& ball = s.Ball("Ball", {0, 1});
  auto* circle = ball.Owner().GetComponent<CircleCollider2D>();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Each setter must drop a NaN or infinity and keep its former value. One such number let into
  // the solver would spread through every calculation that uses it.
  ball.SetVelocity({nan, 0});
  ball.AddForce({0, inf});
  ball.AddForce({inf, 0}, ForceMode2D::Impulse);
  ball.SetMass(nan);
  ball.SetAngularVelocity(inf);
  circle->SetRadius(nan);
  circle->SetOffset({0, inf});
  ball.Owner().GetComponent<CircleCollider2D>()->SetRadius(0.5f);
  EXPECT_FLOAT_EQ(circle->Radius(), 0.5f);
  EXPECT_FLOAT_EQ(ball.Mass(), 1.0f);
  Ref<SceneObject> other = s.Object("Thrown", {3, 3});
  other->AddComponent<Rigidbody2D>();
  other->AddComponent<CircleCollider2D>();
  s.Frames(2);
  other->SetPosition({nan, 0, 0});  // a broken transform does not reach the body
  s.Seconds(1.0f);
  // The floor's top is at -0.5 and the radius is 0.5, so the ball rests at y = 0. A NaN would fail
  // this check too, since no comparison with it holds.
  EXPECT_NEAR(ball.Owner().Position().y, 0.0f, 0.05f);  // resting on the floor as if nothing happened
  EXPECT_TRUE(std::isfinite(ball.Velocity().x));
  EXPECT_TRUE(Physics2D::Raycast({0, 5}, {0, -1}, 10));
}

}  // namespace
}  // namespace puddle
