/*
 * Checks when a trigger reports that an animator state has finished: once per run, either when
 * normalized time reaches 1 or when the state is left earlier. Tests subscribe through Count, fire
 * an animator trigger and step frames, and the counter shows how often the event came. The first
 * frame after a trigger only enters the state, so the end of a one-second clip is reached on the
 * fifth frame. Entering another state in between is what lets a state fire again.
 */
#include "games/common/ObservableAnimationFinishTrigger.hpp"

#include <gtest/gtest.h>

#include "tests/engine/anim/AnimTestSupport.hpp"

namespace Quibblo::Common {
namespace {

using puddle::Ref;
using puddle::SceneObject;

// A state machine with a one-second state "Jump" (left by "Stop" or after two seconds), a looping
// one-second state "Loop" and an idle "Idle". Frames are a quarter second.
class ObservableAnimationFinishTriggerTest : public puddle::animtest::SceneTest {
 protected:
  ObservableAnimationFinishTriggerTest() {
    assets.Clip("second", R"({"length": 1, "curves": [
      {"component": "Transform", "property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]})");
    assets.Clip("loop", R"({"loop": true, "length": 1, "curves": [
      {"component": "Transform", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]})");
    // The reporter behaviour is required, as the last test shows. Jump may transition to itself,
    // so its trigger restarts it, while Loop and Idle ignore theirs when already current. The exit
    // time 2.0 counts clip lengths, so Jump holds for a second after its end.
    controller = assets.Controller("Finish", R"({
      "parameters": [{"name": "Jump", "type": "trigger"}, {"name": "Loop", "type": "trigger"},
                     {"name": "Stop", "type": "trigger"}],
      "layers": [{"name": "Base", "defaultState": "Idle", "behaviours": ["puddle.StateMachineEventReporter"],
        "states": [
          {"name": "Idle"},
          {"name": "Jump", "clip": "second", "transitions": [{"to": "Idle", "exitTime": 2.0}]},
          {"name": "Loop", "clip": "loop"}],
        "anyStateTransitions": [
          {"to": "Jump", "conditions": [{"parameter": "Jump"}], "canTransitionToSelf": true},
          {"to": "Loop", "conditions": [{"parameter": "Loop"}], "canTransitionToSelf": false},
          {"to": "Idle", "conditions": [{"parameter": "Stop"}], "canTransitionToSelf": false}]}]})");
    object = SceneObject::Create("Slime");
    animator = object->AddComponent<puddle::Animator>();
    animator->SetController(controller);
    trigger = object->AddComponent<ObservableAnimationFinishTrigger>();
    Frames(1);
  }
  // Counts the finish events of `state` from now on.
  int* Count(const std::string& state) {
    // The callback and the fixture share the counter, so the returned raw pointer stays valid for
    // the whole test, even after the subscription ends with the trigger component.
    auto counter = std::make_shared<int>(0);
    counters_.push_back(counter);
    trigger->DidAnimationAsObservable(state).Subscribe([counter](const puddle::Unit&) { ++*counter; }).AddTo(*trigger);
    return counter.get();
  }

  Ref<puddle::AnimatorController> controller;
  Ref<SceneObject> object;
  Ref<puddle::Animator> animator;
  Ref<ObservableAnimationFinishTrigger> trigger;

 private:
  std::vector<std::shared_ptr<int>> counters_;
};

TEST_F(ObservableAnimationFinishTriggerTest, AStatePlayedToItsEndAndThenLeftFiresOnce) {
  int* jumps = Count("Jump");
  animator->SetTrigger("Jump");
  Frames(3);  // normalized time 0.5
  EXPECT_EQ(*jumps, 0);
  Frames(2);  // reaches 1
  EXPECT_EQ(*jumps, 1);
  // Time would run from 1 to 2.5, so the exit at 2 falls inside these frames and must not count as
  // a second finish.
  Frames(6);  // held past its end, then left at 2
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
  EXPECT_EQ(*jumps, 1);
}

TEST_F(ObservableAnimationFinishTriggerTest, AStateLeftAtHalfItsLengthFiresOnceAtTheExit) {
  int* jumps = Count("Jump");
  animator->SetTrigger("Jump");
  Frames(3);
  EXPECT_EQ(*jumps, 0);
  animator->SetTrigger("Stop");
  // The run was at 0.5, so the event comes from the exit and not from the clip's end.
  Frames(1);
  EXPECT_EQ(*jumps, 1);
  // Eight more frames, longer than the clip, show that no late event follows for the abandoned
  // run.
  Frames(8);
  EXPECT_EQ(*jumps, 1);
}

TEST_F(ObservableAnimationFinishTriggerTest, ALoopingStateFiresOnceUntilItIsLeftAndEnteredAgain) {
  int* loops = Count("Loop");
  animator->SetTrigger("Loop");
  // One frame to enter and four quarter seconds bring the first loop to its end.
  Frames(5);
  EXPECT_EQ(*loops, 1);
  Frames(12);  // three more loops
  EXPECT_EQ(*loops, 1);
  animator->SetTrigger("Stop");
  Frames(1);
  EXPECT_EQ(*loops, 1);  // leaving after the end is the same run
  animator->SetTrigger("Loop");
  // One frame enters the state and one advances it to 0.25; the three after the check bring it to
  // 1.
  Frames(2);
  EXPECT_EQ(*loops, 1);  // a new run starts below its end
  Frames(3);
  EXPECT_EQ(*loops, 2);
}

TEST_F(ObservableAnimationFinishTriggerTest, EveryRunOfAStateFiresOnceForALongLivedSubscriber) {
  // One subscription spans all three runs. In each, the first frame enters at 0 and must not fire,
  // the next four reach 1 and fire, and the exit adds nothing.
  int* jumps = Count("Jump");
  for (int run = 1; run <= 3; ++run) {
    animator->SetTrigger("Jump");
    Frames(1);
    EXPECT_EQ(*jumps, run - 1) << "run " << run << " fired at its start";
    Frames(4);
    EXPECT_EQ(*jumps, run);
    animator->SetTrigger("Stop");
    Frames(1);
    EXPECT_EQ(*jumps, run);
  }
}

TEST_F(ObservableAnimationFinishTriggerTest, ReEnteringTheSameStateBeforeItsEndCountsAsLeavingIt) {
  int* jumps = Count("Jump");
  animator->SetTrigger("Jump");
  // The first run stands at 0.25 here, so the event after the restart can only mean that it was
  // left.
  Frames(2);
  animator->SetTrigger("Jump");  // restarts the state: the first run was left early
  Frames(1);
  EXPECT_EQ(*jumps, 1);
  Frames(4);
  // The restart re-armed nothing (no other state was entered), so the second run stays silent.
  EXPECT_EQ(*jumps, 1);
}

TEST_F(ObservableAnimationFinishTriggerTest, DisablingForgetsTheFinishStatus) {
  int* jumps = Count("Jump");
  animator->SetTrigger("Jump");
  Frames(5);
  EXPECT_EQ(*jumps, 1);
  EXPECT_FALSE(trigger->IsStateUnfinished("Jump"));
  trigger->SetEnabled(false);
  // False means finished or not tracked, so the answer is the same before and after disabling.
  // Only preparing the state again turns it true.
  EXPECT_FALSE(trigger->IsStateUnfinished("Jump"));
  trigger->SetEnabled(true);
  trigger->PrepareStateFinishStatus("Jump");
  EXPECT_TRUE(trigger->IsStateUnfinished("Jump"));
}

TEST_F(ObservableAnimationFinishTriggerTest, AnAnimatorWithoutReporterIsAClearError) {
  auto plain = assets.Controller("Plain", R"({"parameters": [], "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})");
  auto other = SceneObject::Create("Other");
  auto* a = other->AddComponent<puddle::Animator>();
  a->SetController(plain);
  auto* t = other->AddComponent<ObservableAnimationFinishTrigger>();
  // Adding the component is allowed; the error comes when a state is asked for. This object has an
  // animator without a reporter, the next one has no animator at all.
  EXPECT_THROW(t->DidAnimationAsObservable("Idle"), puddle::InvalidOperationException);
  auto bare = SceneObject::Create("Bare");
  auto* t2 = bare->AddComponent<ObservableAnimationFinishTrigger>();
  EXPECT_THROW(t2->DidAnimationAsObservable("Idle"), puddle::InvalidOperationException);
}

}  // namespace
}  // namespace Quibblo::Common
