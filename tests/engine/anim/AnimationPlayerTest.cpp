/*
 * Drives the single-clip player frame by frame and checks pose, time and delivered events. A
 * default frame lasts 0.25 s, which moves x by 1 on the fixture's clip.
 */
#include "engine/anim/Animation.hpp"

#include "engine/core/Time.hpp"
#include "tests/engine/anim/AnimTestSupport.hpp"

namespace puddle::animtest {
namespace {

class AnimationPlayerTest : public SceneTest {
 protected:
  // x starts at 2, not 0, so the first pose can be told from an object that was not animated. The
  // active curve is constant and holds 1 until its key at the very end.
  AnimationPlayerTest() {
    clip = assets.Clip("pop", R"({"length": 1, "curves": [
      {"component": "Transform", "property": "localPosition.x", "keys": [[0, 2], [1, 6]]},
      {"component": "SceneObject", "property": "active", "interpolation": "constant", "keys": [[0, 1], [1, 0]]}],
      "events": [{"time": 0, "function": "DispatchWord", "stringParameter": "start"},
                 {"time": 1, "function": "DispatchEnd"}]})");
    object = SceneObject::Create("Pop");
    receiver = object->AddComponent<Receiver>();
    player = object->AddComponent<Animation>();
    player->SetClip(clip);
  }
  float X() const { return object->LocalPosition().x; }

  Ref<AnimationClipAsset> clip;
  Ref<SceneObject> object;
  Ref<Receiver> receiver;
  Ref<Animation> player;
};

TEST_F(AnimationPlayerTest, PlayShowsTheFirstPoseAtOnceAndAdvancesFromTheNextFrame) {
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 0.0f);  // nothing plays before Play
  // Play itself applies time 0 and fires the event there, before another frame runs.
  ASSERT_TRUE(player->Play());
  EXPECT_FLOAT_EQ(X(), 2.0f);
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Word:start"});
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 3.0f);
  EXPECT_TRUE(player->IsPlaying());
}

TEST_F(AnimationPlayerTest, PlayedInAnUpdateShowsTheFirstPoseThatFrame) {
  class Starter final : public Component {
   public:
    Ref<Animation> target;
    void Update() override {
      if (!done) target->Play();
      done = true;
    }
    bool done = false;
  };
  object->AddComponent<Starter>()->target = player;
  // The frame in which Play is called must not also advance the clip, or x would already be 3.
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 2.0f);
  EXPECT_DOUBLE_EQ(player->Time(), 0.0);
}

TEST_F(AnimationPlayerTest, PlaysToTheEndOnceFiringTheEndEventAndHidingTheObject) {
  player->Play();
  // Four quarters reach exactly 1.0, where the end event must arrive although the same pose
  // deactivates the object.
  Frames(4);
  EXPECT_TRUE(player->ReachedEnd());
  EXPECT_FLOAT_EQ(X(), 6.0f);
  EXPECT_FALSE(object->ActiveSelf());  // the active curve switched it off at the end
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Word:start", "End"}));
}

TEST_F(AnimationPlayerTest, StopAtTheEndShowsTheLastPoseAndPauseResumeKeepTime) {
  player->Play();
  Frames(1);
  player->Pause();
  Frames(2);
  EXPECT_DOUBLE_EQ(player->Time(), 0.25);
  player->Resume();
  Frames(1);
  EXPECT_DOUBLE_EQ(player->Time(), 0.5);
  // Passing true jumps to the final pose; at 0.5 s x was still 4.
  player->Stop(true);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(X(), 6.0f);
  EXPECT_TRUE(player->ReachedEnd());
  EXPECT_TRUE(player->IsValid());
}

TEST_F(AnimationPlayerTest, UnscaledTimeIgnoresTheTimeScale) {
  Time::SetTimeScale(0);
  player->SetUnscaledTime(true);
  player->Play();
  Frames(2);
  EXPECT_DOUBLE_EQ(player->Time(), 0.5);
  // The time scale is global and would leak into later tests.
  Time::SetTimeScale(1);
}

TEST_F(AnimationPlayerTest, WithoutAClipPlayDoesNothing) {
  player->SetClip(nullptr);
  EXPECT_FALSE(player->Play());
  EXPECT_FALSE(player->IsPlaying());
  Frames(2);
  EXPECT_FLOAT_EQ(X(), 0.0f);
}

}  // namespace
}  // namespace puddle::animtest
