/*
 * Exercises the scene object model through a live engine: object lifetime as seen through Ref, and
 * the parent tree with its transforms, lookups and scene membership. Each test builds its own
 * Engine and a scene first, because SceneObject::Create is given no scene to put the object in.
 * Destroy leaves the object in place until the frame is stepped, while DestroyImmediate takes
 * effect within the call, so only the first needs a Step before its handles read as null.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "tests/engine/support/Recorder.hpp"

using namespace puddle;
using puddle::testing::Recorder;

TEST(Ref, ReadsAsNullOnceDestroyedAtTheEndOfTheFrame) {
  Engine engine;
  engine.CreateScene("Test");
  Ref<SceneObject> o = SceneObject::Create("A");
  Ref<Recorder> c = o->AddComponent<Recorder>();
  Ref<SceneObject> child = SceneObject::Create("Child", o);
  Destroy(o);
  EXPECT_TRUE(o);  // still there until the frame ends
  // Stepping one frame carries out the pending destruction, and the component and the child go
  // with the object.
  engine.Step(1 / 60.f);
  EXPECT_TRUE(o == nullptr);
  EXPECT_TRUE(c == nullptr);
  EXPECT_TRUE(child == nullptr);
  EXPECT_EQ(o, Ref<SceneObject>());  // a destroyed object equals "empty"
  // Going through a dead Ref throws, so a stale handle fails loudly.
  EXPECT_THROW(o->Name(), NullReferenceException);
}

TEST(Ref, AReusedSlotDoesNotReviveAnOldHandle) {
  Engine engine;
  engine.CreateScene("Test");
  Ref<SceneObject> old = SceneObject::Create("Old");
  // No frame is stepped here: the slot has to be free before the next Create for the index to be
  // reused.
  DestroyImmediate(old.Get());
  Ref<SceneObject> fresh = SceneObject::Create("Fresh");
  EXPECT_EQ(old.Id().index, fresh.Id().index);  // the slot came back...
  EXPECT_FALSE(old);                            // ...but not the old handle
  EXPECT_TRUE(fresh);
}

TEST(Ref, InterfaceReferencesFollowTheComponent) {
  struct IGreeter {
    virtual ~IGreeter() = default;
    virtual int Greet() = 0;
  };
  struct Greeter : Component, IGreeter {
    int Greet() override { return 7; }
  };
  Engine engine;
  engine.CreateScene("Test");
  auto o = SceneObject::Create("A");
  // IGreeter does not derive from Component, so this checks that a Ref to a plain interface still
  // tracks the life of the component behind it.
  Ref<IGreeter> g = o->AddComponent<Greeter>();
  EXPECT_EQ(g->Greet(), 7);
  EXPECT_EQ(o->GetComponent<IGreeter>(), g.Get());
  DestroyImmediate(o.Get());
  EXPECT_TRUE(g == nullptr);
}

TEST(SceneObjectTree, WorldTransformsFollowParents) {
  Engine engine;
  engine.CreateScene("Test");
  auto parent = SceneObject::Create("P");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 1});
  auto child = SceneObject::Create("C", parent);
  child->SetLocalPosition({1, 0, 0});
  // Parent scale, then rotation, then position: (1,0) scales to (2,0), turns 90 degrees to (0,2)
  // and moves to (10,2).
  Vector3 p = child->Position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  // The same steps undone: the origin minus (10,0) is (-10,0), turned back 90 degrees it is
  // (0,10), and halved by the scale it is (0,5).
  child->SetPosition({0, 0, 0});
  EXPECT_NEAR(child->LocalPosition().x, 0, 1e-4);
  EXPECT_NEAR(child->LocalPosition().y, 5, 1e-4);

  child->SetParent(nullptr, true);  // keeps its place in the world
  EXPECT_NEAR(child->Position().x, 0, 1e-4);
  EXPECT_NEAR(child->Position().y, 0, 1e-4);
  EXPECT_EQ(child->Parent(), nullptr);
}

TEST(SceneObjectTree, FindsByPathTagAndType) {
  Engine engine;
  engine.CreateScene("Test");
  auto root = SceneObject::Create("Root");
  auto a = SceneObject::Create("A", root);
  auto b = SceneObject::CreateInactive("B", a);
  b->SetTag("Menu");
  b->AddComponent<Recorder>();
  // The path starts below the object it is called on, so "Root" is left out, and it reaches
  // inactive objects too.
  EXPECT_EQ(root->Find("A/B"), b.Get());
  EXPECT_EQ(root->Find("A/Missing"), nullptr);
  EXPECT_EQ(engine.FindWithTag("Menu"), nullptr);  // inactive objects are not found by tag
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  // Passing true includes inactive objects, which the call above skips.
  EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
  b->SetActive(true);
  EXPECT_EQ(engine.FindWithTag("Menu"), b.Get());
  // The search upwards begins with the object itself, so b finds its own component.
  EXPECT_EQ(b->GetComponentInParent<Recorder>(), b->GetComponent<Recorder>());
  EXPECT_EQ(engine.FindObject("Root/A/B"), b.Get());
  EXPECT_EQ(b->Path(), "Root/A/B");
}

TEST(SceneObjectTree, SurvivingObjectsOutliveSceneUnloads) {
  Engine engine;
  Scene& first = engine.CreateScene("First");
  Ref<SceneObject> keeper = SceneObject::Create("Keeper");
  Ref<SceneObject> local = SceneObject::Create("Local");
  DontDestroyOnLoad(keeper);
  engine.UnloadScene(&first);
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(local);
  EXPECT_TRUE(keeper->GetScene()->IsPersistent());
}

TEST(SceneObjectTree, ParentingUnderOwnDescendantIsRefused) {
  Engine engine;
  engine.CreateScene("Test");
  auto a = SceneObject::Create("A");
  auto b = SceneObject::Create("B", a);
  EXPECT_THROW(a->SetParent(b), InvalidOperationException);
  // The refused call must leave the tree as it was, with b still under a.
  EXPECT_EQ(b->Parent(), a.Get());
}
