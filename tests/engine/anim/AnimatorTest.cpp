/*
 * Steps an Animator through its state machine and checks poses, events, state reports and
 * warnings. A default frame lasts 0.25 s. The frame that enters a state shows it at time 0 and the
 * next one starts to advance it, so n frames after a trigger the new state stands at (n - 1) *
 * 0.25 s; the expected numbers rest on this. The main fixture has one layer with an idle loop and
 * a shape change, and further suites cover names that cannot be resolved, throwing handlers and
 * several layers.
 */
#include "engine/anim/Animator.hpp"

#include "engine/core/Time.hpp"
#include "tests/engine/anim/AnimTestSupport.hpp"

namespace puddle::animtest {
namespace {

// A slime-like object: a looping idle that breathes (body scale y), a shape change that squashes,
// fades a field and ends with an event carrying the shape number, and "Stop" from anywhere.
class AnimatorTest : public SceneTest {
 protected:
  AnimatorTest() {
    assets.Clip("idle", R"({"loop": true, "length": 1, "curves": [
      {"path": "Body", "component": "Transform", "property": "localScale.y", "interpolation": "linear",
       "keys": [[0, 1], [0.5, 1.5], [1, 1]]}]})");
    // The squash runs y from 1 to 0.5 and alpha from 1 to 0, with one event halfway and one
    // exactly at the end.
    assets.Clip("liquid", R"({"length": 1, "curves": [
      {"path": "Body", "component": "Transform", "property": "localScale.y", "keys": [[0, 1], [1, 0.5]]},
      {"component": "test.Receiver", "property": "alpha", "keys": [[0, 1], [1, 0]]}],
      "events": [{"time": 0.5, "function": "DispatchWeight", "floatParameter": 0.5},
                 {"time": 1.0, "function": "DispatchShape", "intParameter": 1}]})");
    // The exit time of 1.5 counts in clip lengths, so the shape change rests on its last pose for
    // half a second after its end event before the machine is left and Idle starts again.
    controller = assets.Controller("AnimSlime", R"({
      "parameters": [{"name": "NormalToLiquid", "type": "trigger"}, {"name": "Stop", "type": "trigger"}],
      "layers": [{"name": "Base", "defaultState": "Idle", "behaviours": ["puddle.StateMachineEventReporter"],
        "states": [
          {"name": "Idle", "clip": "idle",
           "transitions": [{"to": "NormalToLiquid", "conditions": [{"parameter": "NormalToLiquid"}]}]},
          {"name": "NormalToLiquid", "clip": "liquid", "transitions": [{"exit": true, "exitTime": 1.5}]},
          {"name": "Stop"}],
        "anyStateTransitions": [{"to": "Stop", "conditions": [{"parameter": "Stop"}], "canTransitionToSelf": false}]}]})");
    slime = SceneObject::Create("Slime");
    body = SceneObject::Create("Body", slime);
    receiver = slime->AddComponent<Receiver>();
    animator = slime->AddComponent<Animator>();
    animator->SetController(controller);
  }
  float BodyScaleY() const { return body->LocalScale().y; }

  Ref<AnimatorController> controller;
  Ref<SceneObject> slime, body;
  Ref<Receiver> receiver;
  Ref<Animator> animator;
};

TEST_F(AnimatorTest, IdlesThenChangesShapeOnATriggerAndTheEndEventReachesTheComponent) {
  Frames(1);  // enters Idle, shows time 0
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
  EXPECT_FLOAT_EQ(BodyScaleY(), 1.0f);
  Frames(1);
  // 0.25 s is halfway between the keys at 0 and 0.5, so linear interpolation gives 1.25.
  EXPECT_FLOAT_EQ(BodyScaleY(), 1.25f);
  Frames(1);
  EXPECT_FLOAT_EQ(BodyScaleY(), 1.5f);

  animator->SetTrigger("NormalToLiquid");
  Frames(1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("NormalToLiquid"));
  EXPECT_FLOAT_EQ(BodyScaleY(), 1.0f);  // the new state shows its first pose in the same frame
  // Four frames after the entry frame bring the state to 1.0, where the end event fires while the
  // state is still current. The receiver logs the float 0.5 as 50.
  Frames(4);
  EXPECT_FLOAT_EQ(BodyScaleY(), 0.5f);
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Weight:50", "Shape:1"}));
}

TEST_F(AnimatorTest, AnimatedFieldIsWrittenAndTheComponentIsToldAfterwards) {
  Frames(1);
  animator->SetTrigger("NormalToLiquid");
  Frames(3);  // 0.5 s into the change
  EXPECT_FLOAT_EQ(receiver->alpha, 0.5f);
  // The receiver notes alpha at the moment it is told of a change. Finding the new value there
  // proves that the field was written before the call.
  EXPECT_FLOAT_EQ(receiver->alphaSeenOnApply, 0.5f);
  EXPECT_GE(receiver->applied, 1);
  const int before = receiver->applied;
  Frames(1);
  EXPECT_EQ(receiver->applied, before + 1);  // once per frame, not once per curve
}

TEST_F(AnimatorTest, OneLongFrameFiresEveryEventItSpansInOrder) {
  Frames(1);
  animator->SetTrigger("NormalToLiquid");
  // Entering takes a frame of its own, so the long frame below spans 0 to 1.2 s and covers both
  // events, yet stays short of the exit at 1.5.
  Frames(1);
  Frames(1, 1.2f);
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Weight:50", "Shape:1"}));
  // Long enough to pass the exit and return to Idle, which must not repeat the events.
  Frames(10);
  EXPECT_EQ(receiver->calls.size(), 2u);  // the end event stays fired once
}

TEST_F(AnimatorTest, ReporterTellsEnterUpdateExitAndTheMachineExit) {
  auto* reporter = animator->GetBehaviour<StateMachineEventReporter>();
  ASSERT_NE(reporter, nullptr);
  std::vector<std::string> seen;
  double lastUpdate = 0;
  reporter->OnStateEnterAsObservable().Subscribe([&](const AnimatorStateInfo& s) { seen.push_back("enter:" + s.name); });
  reporter->OnStateExitAsObservable().Subscribe([&](const AnimatorStateInfo& s) { seen.push_back("exit:" + s.name); });
  reporter->OnStateMachineExitAsObservable().Subscribe([&](int) { seen.push_back("machine-exit"); });
  reporter->OnStateUpdateAsObservable().Subscribe([&](const AnimatorStateInfo& s) {
    // Idle sends updates as well, so they are filtered out; otherwise the return to Idle would
    // overwrite the last time of the shape change.
    if (s.name == "NormalToLiquid") lastUpdate = s.normalizedTime;
  });
  Frames(1);
  animator->SetTrigger("NormalToLiquid");
  // One entry frame and five steps give 5 * 0.25 = 1.25. Normalized time runs on past 1 and does
  // not stop at the clip's end.
  Frames(6);
  EXPECT_DOUBLE_EQ(lastUpdate, 1.25);
  Frames(1);  // 1.5: leaves the machine
  // The last three entries belong to one frame: the state reports its exit, then the machine does,
  // and then the default state is entered again.
  EXPECT_EQ(seen, (std::vector<std::string>{"enter:Idle", "exit:Idle", "enter:NormalToLiquid", "exit:NormalToLiquid",
                                            "machine-exit", "enter:Idle"}));
}

TEST_F(AnimatorTest, DetachingKeepsThePoseAndReattachingStartsOverWithTheSameReporter) {
  auto* reporter = animator->GetBehaviour<StateMachineEventReporter>();
  std::vector<std::string> entered;
  reporter->OnStateEnterAsObservable().Subscribe([&](const AnimatorStateInfo& s) { entered.push_back(s.name); });
  // Stops at 0.25 s, where y is 1.25. A detach that put the rest scale of 1 back would be noticed.
  Frames(2);
  const float pose = BodyScaleY();
  animator->SetController(nullptr);
  EXPECT_FALSE(animator->HasController());
  animator->SetTrigger("NormalToLiquid");  // ignored without a controller
  Frames(3);
  EXPECT_FLOAT_EQ(BodyScaleY(), pose);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "");
  body->SetLocalScale({1, 3, 1});  // a timeline may animate it meanwhile
  Frames(1);
  EXPECT_FLOAT_EQ(BodyScaleY(), 3.0f);

  animator->SetController(controller);
  // The reporter object outlives the detach, so subscriptions made before it keep working. That is
  // why "Idle" shows up a second time in the list below.
  EXPECT_EQ(animator->GetBehaviour<StateMachineEventReporter>(), reporter);
  Frames(1);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
  EXPECT_FALSE(animator->IsTriggerSet("NormalToLiquid"));  // parameters start over too
  EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Idle"}));
}

TEST_F(AnimatorTest, ADetachFromAnEventHandlerIsSafe) {
  auto* reporter = animator->GetBehaviour<StateMachineEventReporter>();
  reporter->OnStateEnterAsObservable().Subscribe([&](const AnimatorStateInfo& s) {
    // Runs inside the animator's own update, so the controller goes away while the machine is
    // still entering the state. The frames that follow check that the update copes and that the
    // controller stays gone.
    if (s.name == "NormalToLiquid") animator->SetController(nullptr);
  });
  Frames(1);
  animator->SetTrigger("NormalToLiquid");
  Frames(3);
  EXPECT_FALSE(animator->HasController());
}

TEST_F(AnimatorTest, UnscaledTimeRunsWhileTheGameIsPaused) {
  Time::SetTimeScale(0);
  // The first frame enters Idle and the second adds nothing at scale 0, so y stays at 1. As the
  // state is already entered, the single unscaled frame below moves it straight to 0.25 s.
  Frames(2);
  EXPECT_FLOAT_EQ(BodyScaleY(), 1.0f);
  animator->SetUnscaledTime(true);
  Frames(1);
  EXPECT_FLOAT_EQ(BodyScaleY(), 1.25f);
  // Put back because the scale is global and outlives the test.
  Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, ADisabledAnimatorDoesNotAdvanceAndStartsOverWhenBack) {
  Frames(1);
  animator->SetTrigger("NormalToLiquid");
  Frames(2);
  animator->SetEnabled(false);
  Frames(2);
  // The state had reached 0.25 when the animator was disabled. The two frames since then add
  // nothing, and its info can still be read.
  EXPECT_DOUBLE_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25);
  slime->SetActive(false);
  animator->SetEnabled(true);  // still hidden: nothing yet
  slime->SetActive(true);
  // Coming back counts as a new start, so this is an entry frame: Idle at time 0, with the shape
  // change forgotten.
  Frames(1);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
  EXPECT_DOUBLE_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0);
}

TEST_F(AnimatorTest, KeepStateOnDisableResumesWhereItWas) {
  animator->SetKeepStateOnDisable(true);
  Frames(1);
  animator->SetTrigger("NormalToLiquid");
  Frames(2);
  slime->SetActive(false);
  Frames(2);
  slime->SetActive(true);
  // Resuming has no entry frame. The state stood at 0.25 when hidden, the two hidden frames do not
  // count, and this one takes it on to 0.5.
  Frames(1);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "NormalToLiquid");
  EXPECT_DOUBLE_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5);
}

class BrokenBindingTest : public SceneTest {};

TEST_F(BrokenBindingTest, NamesThatDoNotExistWarnOnceAndNeverCrash) {
  assets.Clip("broken", R"({"loop": true, "length": 1, "curves": [
    {"path": "Nowhere", "component": "Transform", "property": "localScale.x", "keys": [[0, 1], [1, 2]]},
    {"component": "test.Receiver", "property": "missingField", "keys": [[0, 1]]},
    {"component": "puddle.NoSuchComponent", "property": "alpha", "keys": [[0, 1]]},
    {"component": "Transform", "property": "localScale.x", "keys": [[0, 1], [1, 2]]}],
    "events": [{"time": 0.5, "function": "DispatchNobody"}]})");
  auto controller = assets.Controller("AnimBroken", R"({"layers": [{"states": [{"name": "Loop", "clip": "broken"}]}]})");
  std::vector<Ref<SceneObject>> objects;
  // Three objects share the controller, so a warning issued per object instead of per name would
  // be counted three times.
  for (int i = 0; i < 3; ++i) {
    auto o = SceneObject::Create("Thing");
    o->AddComponent<Receiver>();
    o->AddComponent<Animator>()->SetController(controller);
    objects.push_back(o);
  }
  // One entry frame and eight steps reach 2.0, two full loops. The event at 0.5 has then come up
  // twice on each of the three objects, six times in all, yet may warn just once.
  Frames(9);
  EXPECT_EQ(WarningsMentioning("Nowhere"), 1);
  EXPECT_EQ(WarningsMentioning("missingField"), 1);
  EXPECT_EQ(WarningsMentioning("NoSuchComponent"), 1);
  EXPECT_EQ(WarningsMentioning("DispatchNobody"), 1);
  EXPECT_FLOAT_EQ(objects[0]->LocalScale().x, 1.0f);  // the good curve still plays (time 2.0 → key 0)
  Frames(2);
  EXPECT_FLOAT_EQ(objects[0]->LocalScale().x, 1.5f);
}

TEST_F(BrokenBindingTest, AnEventHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
  class Thrower final : public Component {
   public:
    // Makes the method reachable by the name that clip events use.
    static void Bind(Binder<Thrower>& b) { b.Method("DispatchEnd", &Thrower::DispatchEnd); }
    void DispatchEnd() { throw InvalidOperationException("boom"); }
  };
  TypeRegistry::Instance().RegisterComponent<Thrower>("test.Thrower");
  assets.Clip("end", R"({"length": 0.5, "events": [{"time": 0.5, "function": "DispatchEnd"}]})");
  auto controller = assets.Controller("AnimEnd", R"({"layers": [{"states": [{"name": "Go", "clip": "end"}]}]})");
  auto o = SceneObject::Create("Thing");
  o->AddComponent<Thrower>();
  auto* r = o->AddComponent<Receiver>();
  o->AddComponent<Animator>()->SetController(controller);
  // The state reaches 0.5, and with it the event, in the third frame; the fourth would show a
  // repeat. Both components handle DispatchEnd, so the exception from one must not keep it from
  // the other.
  Frames(4);
  EXPECT_EQ(r->calls, std::vector<std::string>{"End"});
  EXPECT_EQ(WarningsMentioning("boom"), 1);
}

}  // namespace
}  // namespace puddle::animtest

namespace puddle::animtest {
namespace {

class LayeredAnimatorTest : public SceneTest {};

TEST_F(LayeredAnimatorTest, LayersRunTheirOwnStatesAndLaterLayersWinOnSharedProperties) {
  assets.Clip("grow", R"({"loop": true, "length": 1, "curves": [
    {"component": "Transform", "property": "localScale.x", "keys": [[0, 1], [1, 2]]},
    {"component": "Transform", "property": "localScale.y", "keys": [[0, 1], [1, 2]]}]})");
  // A single key holds y at 0.5 for the whole clip. x has no curve here, so the base layer keeps
  // control of it.
  assets.Clip("flat", R"({"length": 1, "curves": [
    {"component": "Transform", "property": "localScale.y", "keys": [[0, 0.5]]}]})");
  // No default state is named, and each layer starts in the first one it lists. "Empty" has no
  // clip and writes nothing, so the base layer's y shows through until the trigger.
  auto controller = assets.Controller("AnimLayers", R"({
    "parameters": [{"name": "Flatten", "type": "trigger"}],
    "layers": [
      {"name": "Base", "states": [{"name": "Grow", "clip": "grow"}]},
      {"name": "Face", "states": [
        {"name": "Empty", "transitions": [{"to": "Flat", "conditions": [{"parameter": "Flatten"}]}]},
        {"name": "Flat", "clip": "flat"}]}]})");
  auto o = SceneObject::Create("Layered");
  auto* animator = o->AddComponent<Animator>();
  animator->SetController(controller);
  Frames(3);  // Grow at 0.5
  EXPECT_EQ(animator->LayerCount(), 2);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "Empty");
  EXPECT_FLOAT_EQ(o->LocalScale().y, 1.5f);
  animator->SetTrigger("Flatten");
  // Grow moves on to 0.75 s, which would make both scales 1.75. Flat already wins on y in the
  // frame that enters it.
  Frames(1);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Grow");
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "Flat");
  EXPECT_FLOAT_EQ(o->LocalScale().x, 1.75f);  // base layer still plays
  EXPECT_FLOAT_EQ(o->LocalScale().y, 0.5f);   // the face layer overrides
}

}  // namespace
}  // namespace puddle::animtest
