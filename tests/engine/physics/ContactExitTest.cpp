// A collider that goes (destroyed, disabled, its object deactivated, its rigid body gone) ends its
// contacts: the survivor hears one exit naming it, at the same point of the frame loop every time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/physics/ObservableCollision2DTrigger.hpp"
#include "tests/engine/physics/PhysicsTestScene.hpp"

namespace puddle::contactexit {

using physicstest::PhysicsScene;

struct Heard {
  std::string listener;  // the object of the component that heard it
  std::string what;      // "Enter", "Exit" or "Destroyed" (the listener's own OnDestroy)
  ObjectId other;        // the other collider, alive or not
  bool otherAlive = false;
  std::string otherObject;  // Collision2D::Object() / the live other collider's object; "" when gone
  std::string tag;          // Collision2D::Tag()
  long long frame = 0;
};
using HeardLog = std::shared_ptr<std::vector<Heard>>;

// Writes what it hears into a log that outlives it.
class ContactLog : public Component, public ICollisionHandler2D {
 public:
  HeardLog log;
  void OnCollisionEnter2D(const Collision2D& c) override { Add("Enter", c.Collider(), c.Object(), c.Tag()); }
  void OnCollisionExit2D(const Collision2D& c) override { Add("Exit", c.Collider(), c.Object(), c.Tag()); }
  void OnTriggerEnter2D(Collider2D& other) override { Add("Enter", Ref<Collider2D>(other), other.OwnerRef(), ""); }
  void OnTriggerExit2D(Ref<Collider2D> other) override { Add("Exit", other, other ? other->OwnerRef() : Ref<SceneObject>(), ""); }

 protected:
  void OnDestroy() override { Add("Destroyed", {}, {}, ""); }

 private:
  void Add(const char* what, const Ref<Collider2D>& other, const Ref<SceneObject>& object, std::string tag) {
    SceneObject* o = object.Get();
    log->push_back({Owner().Name(), what, other.Id(), other.IsAlive(), o ? o->Name() : "", std::move(tag), Time::FrameCount()});
  }
};

// Runs an action in its Update at a given frame, as game code would.
class Director : public Component {
 public:
  std::vector<std::pair<long long, std::function<void()>>> script;

 protected:
  void Update() override {
    for (auto& [frame, action] : script)
      if (frame == Time::FrameCount()) action();
  }
};

std::vector<Heard> Of(const HeardLog& log, const std::string& listener, long long fromFrame) {
  std::vector<Heard> out;
  for (const Heard& h : *log)
    if (h.listener == listener && h.frame >= fromFrame) out.push_back(h);
  return out;
}

int Count(const std::vector<Heard>& heard, const std::string& what) {
  int n = 0;
  for (const Heard& h : heard) n += h.what == what;
  return n;
}

// How one side of a contact goes.
struct GoingCase {
  const char* how;
  std::function<void(SceneObject& goer)> go;
  bool colliderSurvives;  // its collider still exists afterwards (so its own side hears the exit too)
  bool objectSurvives;
  bool needsBody;                                   // only for the side with a rigid body
  std::function<void(SceneObject& goer)> comeBack;  // empty when there is no way back
};

std::vector<GoingCase> GoingCases() {
  auto collider = [](SceneObject& o) { return o.GetComponent<Collider2D>(); };
  auto body = [](SceneObject& o) { return o.GetComponent<Rigidbody2D>(); };
  return {
      {"destroy the object", [](SceneObject& o) { Destroy(&o); }, false, false, false, {}},
      {"destroy the object at once", [](SceneObject& o) { DestroyImmediate(&o); }, false, false, false, {}},
      {"destroy the collider", [=](SceneObject& o) { Destroy(collider(o)); }, false, true, false, {}},
      {"disable the collider", [=](SceneObject& o) { collider(o)->SetEnabled(false); }, true, true, false,
       [=](SceneObject& o) { collider(o)->SetEnabled(true); }},
      {"deactivate the object", [](SceneObject& o) { o.SetActive(false); }, true, true, false,
       [](SceneObject& o) { o.SetActive(true); }},
      {"disable the rigid body", [=](SceneObject& o) { body(o)->SetEnabled(false); }, true, true, true,
       [=](SceneObject& o) { body(o)->SetEnabled(true); }},
      {"destroy the rigid body", [=](SceneObject& o) { Destroy(body(o)); }, true, true, true, {}},
  };
}

struct Contact {
  const char* kind;
  // Builds "Stay" (no rigid body) and "Mover" (with one) touching each other within a few frames.
  std::function<void(PhysicsScene&)> build;
};

std::vector<Contact> Contacts() {
  return {
      {"solid",
       [](PhysicsScene& s) {
         s.Wall("Stay", {0, -1}, {10, 1});
         s.Ball("Mover", {0, 0.05f});
       }},
      {"trigger",
       [](PhysicsScene& s) {
         s.Object("Stay", {0, 0})->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
         Ref<SceneObject> mover = s.Object("Mover", {0.5f, 0});
         mover->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
         mover->AddComponent<CircleCollider2D>();
       }},
  };
}

// One way of going, for one side of one kind of contact.
void CheckGoing(const Contact& contact, const std::string& goerName, const GoingCase& c) {
  const bool solid = std::string(contact.kind) == "solid";
  const std::string survivorName = goerName == "Mover" ? "Stay" : "Mover";
  PhysicsScene s;
  contact.build(s);
  HeardLog log = std::make_shared<std::vector<Heard>>();
  Ref<SceneObject> goer = s.engine().FindObject(goerName);
  SceneObject* survivor = s.engine().FindObject(survivorName);
  goer->SetTag("goer");
  ObjectId goerCollider = goer->GetComponent<Collider2D>()->Id();
  ObjectId survivorCollider = survivor->GetComponent<Collider2D>()->Id();
  goer->AddComponent<ContactLog>()->log = log;
  survivor->AddComponent<ContactLog>()->log = log;
  // Stream subscribers tell the other collider by its id (a dead Ref equals every dead Ref).
  int streamExits = 0;
  auto& streams = ObservableCollision2DTrigger::On(*survivor);
  streams.OnTriggerExit2DAsObservable()
      .Where([goerCollider](const Ref<Collider2D>& o) { return o.Id() == goerCollider; })
      .Subscribe([&](const Ref<Collider2D>&) { ++streamExits; });
  streams.OnCollisionExit2DAsObservable()
      .Where([goerCollider](const Collision2D& o) { return o.Collider().Id() == goerCollider; })
      .Subscribe([&](const Collision2D&) { ++streamExits; });
  Director* director = s.Object("Director", {50, 50})->AddComponent<Director>();
  s.Frames(10);
  ASSERT_EQ(Count(Of(log, survivorName, 0), "Enter"), 1);
  ASSERT_EQ(Count(Of(log, goerName, 0), "Enter"), 1);

  const long long goFrame = Time::FrameCount() + 1;
  director->script.push_back({goFrame, [&] { c.go(*goer); }});
  if (c.comeBack) director->script.push_back({goFrame + 10, [&] { c.comeBack(*goer); }});
  s.Frames(10);

  std::vector<Heard> survivorHeard = Of(log, survivorName, goFrame);
  ASSERT_EQ(survivorHeard.size(), 1u);
  const Heard& exit = survivorHeard[0];
  EXPECT_EQ(exit.what, "Exit");
  EXPECT_EQ(exit.frame, goFrame + 1);  // the physics callbacks after it went
  EXPECT_EQ(exit.other, goerCollider);
  EXPECT_EQ(exit.otherAlive, c.colliderSurvives);
  // A collision still names the object of a collider that alone was destroyed.
  const bool objectNamed = c.objectSurvives && (c.colliderSurvives || solid);
  EXPECT_EQ(exit.otherObject, objectNamed ? goerName : "");
  if (solid) {
    EXPECT_EQ(exit.tag, c.objectSurvives ? "goer" : "");
  }
  EXPECT_EQ(streamExits, 1);

  std::vector<Heard> goerHeard = Of(log, goerName, goFrame);
  if (c.colliderSurvives) {
    ASSERT_EQ(goerHeard.size(), 1u);
    EXPECT_EQ(goerHeard[0].what, "Exit");
    EXPECT_EQ(goerHeard[0].frame, goFrame + 1);
    EXPECT_EQ(goerHeard[0].other, survivorCollider);
    EXPECT_TRUE(goerHeard[0].otherAlive);
  } else {
    // Nothing after its own OnDestroy (and a destroyed collider tells its side nothing either).
    for (const Heard& h : goerHeard) EXPECT_EQ(h.what, "Destroyed");
  }

  if (!c.comeBack) return;
  s.Seconds(1);
  EXPECT_EQ(Count(Of(log, survivorName, goFrame), "Enter"), 1);
  EXPECT_EQ(Count(Of(log, goerName, goFrame), "Enter"), 1);
  EXPECT_EQ(Count(Of(log, survivorName, goFrame), "Exit"), 1);
}

TEST(ContactExit, AColliderThatGoesEndsItsContactsOnceInTheNextPhysicsCallbacks) {
  for (const Contact& contact : Contacts()) {
    for (const std::string goerName : {"Mover", "Stay"}) {
      for (const GoingCase& c : GoingCases()) {
        if (c.needsBody && goerName == "Stay") continue;
        SCOPED_TRACE(std::string(contact.kind) + ", " + goerName + ": " + c.how);
        CheckGoing(contact, goerName, c);
      }
    }
  }
}

TEST(ContactExit, CollidersThatGoTogetherTellNobodyAndBreakNothing) {
  for (const Contact& contact : Contacts()) {
    SCOPED_TRACE(contact.kind);
    PhysicsScene s;
    contact.build(s);
    HeardLog log = std::make_shared<std::vector<Heard>>();
    SceneObject* stay = s.engine().FindObject("Stay");
    SceneObject* mover = s.engine().FindObject("Mover");
    stay->AddComponent<ContactLog>()->log = log;
    mover->AddComponent<ContactLog>()->log = log;
    s.Frames(10);
    ASSERT_EQ(log->size(), 2u);
    Destroy(stay->GetComponent<Collider2D>());
    Destroy(mover->GetComponent<Collider2D>());
    s.Frames(10);
    EXPECT_EQ(log->size(), 2u);
  }
}

// Destroys its victim at once in the second physics step after it is armed.
class DestroyOnSecondStep : public Component {
 public:
  Ref<SceneObject> victim;
  bool armed = false;

 protected:
  void FixedUpdate() override {
    if (armed && ++steps_ == 2) DestroyImmediate(victim.Get());
  }

 private:
  int steps_ = 0;
};

TEST(ContactExit, AnEnterThatReachedNobodyKeepsItsExitQuiet) {
  // Within one long frame the mover touches the zone in the first physics step and is destroyed in
  // the second: the zone never heard it arrive, so it must not hear it leave.
  PhysicsScene s;
  Contacts()[1].build(s);
  HeardLog log = std::make_shared<std::vector<Heard>>();
  SceneObject* stay = s.engine().FindObject("Stay");
  Ref<SceneObject> mover = s.engine().FindObject("Mover");
  stay->AddComponent<ContactLog>()->log = log;
  auto* killer = s.Object("Killer", {50, 50})->AddComponent<DestroyOnSecondStep>();
  killer->victim = mover;
  mover->SetPosition({8, 0, 0});
  s.Frames(3);
  ASSERT_TRUE(log->empty());
  mover->SetPosition({0.5f, 0, 0});
  killer->armed = true;
  s.engine().Step(2 * Time::FixedDeltaTime());
  ASSERT_TRUE(mover == nullptr);
  s.Frames(5);
  EXPECT_TRUE(log->empty());
}

TEST(ContactExit, AShapeRebuiltInPlaceKeepsItsContactsUntilItReallyLetsGo) {
  // A slime that pulses (its object scaled every frame) stays in touch; shrunk away from the other
  // collider, it leaves once.
  struct Case {
    const char* contact;
    const char* goer;
    std::vector<float> scales;  // one per frame
    int exits;
  };
  // The ball rests on the floor (so it only grows: shrinking would really lift it off for a moment);
  // the trigger's mover sits 0.9 from the zone's centre, overlapping while its scale is above 0.8.
  const std::vector<float> pulse = {1.0f, 1.05f, 1.1f, 1.05f, 1.0f, 0.95f, 1.0f};
  const std::vector<Case> cases = {
      {"solid", "Mover", {1.02f, 1.04f, 1.06f, 1.08f, 1.1f}, 0},
      {"trigger", "Mover", pulse, 0},
      {"trigger", "Stay", pulse, 0},
      {"trigger", "Mover", {0.9f, 0.7f, 0.5f}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.contact) + ", " + c.goer + " scaled, " + std::to_string(c.exits) + " exits");
    PhysicsScene s;
    for (const Contact& contact : Contacts())
      if (std::string(contact.kind) == c.contact) contact.build(s);
    HeardLog log = std::make_shared<std::vector<Heard>>();
    SceneObject* stay = s.engine().FindObject("Stay");
    SceneObject* mover = s.engine().FindObject("Mover");
    stay->AddComponent<ContactLog>()->log = log;
    mover->AddComponent<ContactLog>()->log = log;
    if (std::string(c.contact) == "trigger") mover->SetPosition({0.9f, 0, 0});
    s.Frames(10);
    ASSERT_EQ(Count(*log, "Enter"), 2);
    log->clear();
    SceneObject* scaled = std::string(c.goer) == "Stay" ? stay : mover;
    for (float k : c.scales) {
      scaled->SetLocalScale({k, k, 1});
      s.Frames(2);
    }
    s.Frames(5);
    EXPECT_EQ(Count(*log, "Enter"), 0);
    EXPECT_EQ(Count(*log, "Exit"), 2 * c.exits);
  }
}

}  // namespace puddle::contactexit
