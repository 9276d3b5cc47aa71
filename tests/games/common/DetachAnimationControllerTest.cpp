/*
 * Runs a detach component next to a timeline player and checks, after each play, pause, stop and
 * natural end, whether two animators still hold their controller. The fixture wires everything on
 * an inactive stage, and Start then sets the revert choice, activates the stage and steps one
 * frame, which must happen before Play. The last test uses its own object, because its error
 * arises while the component is being created.
 */
#include "games/common/DetachAnimationController.hpp"

#include <gtest/gtest.h>

#include "tests/engine/anim/AnimTestSupport.hpp"

namespace Quibblo::Common {
namespace {

using puddle::Ref;
using puddle::SceneObject;

// Two animated slimes and a two-second timeline that plays them.
class DetachAnimationControllerTest : public puddle::animtest::SceneTest {
 protected:
  DetachAnimationControllerTest() {
    controller = assets.Controller("Idle", R"({"parameters": [],
      "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})");
    timeline = assets.Timeline("Show", R"({"duration": 2, "tracks": []})");
    for (const char* name : {"A", "B"}) {
      auto o = SceneObject::Create(name);
      auto* a = o->AddComponent<puddle::Animator>();
      a->SetController(controller);
      animators.emplace_back(a);
    }
    // Inactive until Start, so the component is created only after its player, list and revert
    // flag are set.
    stage = SceneObject::CreateInactive("Stage");
    director = stage->AddComponent<puddle::PlayableDirector>();
    director->playOnAwake = false;
    director->SetPlayableAsset(timeline);
    detach = stage->AddComponent<DetachAnimationController>();
    detach->timelinePlayer = director;
    detach->animatorList = {animators[0], animators[1]};
  }
  void Start(bool revert) {
    detach->revertControllerOnStop = revert;
    stage->SetActive(true);
    Frames(1);
  }
  // Not the opposite of AllAttached: with one animator detached and one attached, both return
  // false.
  bool AllDetached() const { return !animators[0]->HasController() && !animators[1]->HasController(); }
  bool AllAttached() const { return animators[0]->Controller() == controller && animators[1]->Controller() == controller; }

  Ref<puddle::AnimatorController> controller;
  Ref<puddle::TimelineAsset> timeline;
  std::vector<Ref<puddle::Animator>> animators;
  Ref<SceneObject> stage;
  Ref<puddle::PlayableDirector> director;
  Ref<DetachAnimationController> detach;
};

TEST_F(DetachAnimationControllerTest, PlayingDetachesAndAPauseKeepsThemDetached) {
  Start(true);
  // The original controllers are recorded at activation, one entry per animator, before anything
  // plays.
  EXPECT_EQ(detach->OriginalAnimationControllerDictionary().size(), 2u);
  director->Play();
  Frames(2);
  EXPECT_TRUE(AllDetached());
  director->Pause();  // time is not 0: a pause, not a stop
  Frames(2);
  EXPECT_TRUE(AllDetached());
}

TEST_F(DetachAnimationControllerTest, StoppingRestoresTheControllersOnlyWhenAsked) {
  for (bool revert : {true, false}) {
    SCOPED_TRACE(revert ? "revert on stop" : "keep detached");
    Start(revert);
    director->Play();
    Frames(2);
    director->Stop();
    Frames(2);
    EXPECT_EQ(AllAttached(), revert);
    EXPECT_EQ(AllDetached(), !revert);
    // Each pass must leave both controllers attached and the stage inactive, or the next Start
    // would not activate it from the same state.
    for (auto& a : animators) a->SetController(controller);
    stage->SetActive(false);
  }
}

TEST_F(DetachAnimationControllerTest, ATimelineThatEndsByItselfCountsAsStopped) {
  director->SetExtrapolationMode(puddle::DirectorWrapMode::None);
  Start(true);
  director->Play();
  Frames(2);
  EXPECT_TRUE(AllDetached());
  // With the two frames above this makes 14 quarter-second frames, 3.5 seconds against a duration
  // of 2.
  Frames(12);  // past the two seconds: the player tears down and rewinds
  EXPECT_TRUE(AllAttached());
}

TEST_F(DetachAnimationControllerTest, AnAnimatorListedTwiceIsALayoutError) {
  // Created inactive so that the doubled list is in place when the component is created.
  auto other = SceneObject::CreateInactive("Other");
  auto* d = other->AddComponent<DetachAnimationController>();
  d->animatorList = {animators[0], animators[0]};
  other->SetActive(true);  // the error ends the component's creation and is logged
  EXPECT_EQ(WarningsMentioning("twice"), 1);
}

}  // namespace
}  // namespace Quibblo::Common
