/*
 * Drives a component that plays one animation clip on its own object, using a clip that slides the
 * local x from 2 to 7 in half a second. The position therefore tells which pose was applied: 2 for
 * the first frame, 7 for the last. The fixture owns the clip and hands the component only its
 * address.
 */
#include "trellin/Component/SingleAnimation.hpp"

#include <gtest/gtest.h>

#include "../TrellinTestSupport.hpp"
#include "engine/anim/AnimationContent.hpp"
#include "trellin/Core/TrellinException.hpp"

namespace trellin_test {
namespace {

using puddle::Ref;
using Quibblo::Trellin::SingleAnimation;

class SingleAnimationTest : public FrameworkTest {
 protected:
  SingleAnimationTest() {
    puddle::RegisterAnimationTypes();
    engine.CreateScene("T");
    clip = std::make_unique<puddle::AnimationClipAsset>(std::make_shared<const puddle::AnimationClip>(puddle::ParseAnimationClip(
        nlohmann::json::parse(R"({"length": 0.5, "curves": [{"component": "Transform", "property": "localPosition.x",
                                   "interpolation": "linear", "keys": [[0, 2], [0.5, 7]]}]})"),
        "Slide")));
  }
  SingleAnimation* Make(bool playOnAwake, bool destroyOnFinish = false) {
    // The fields are set while the object is inactive, because SetActive(true) wakes the component
    // and playOnAwake has to be in place by then.
    auto object = puddle::SceneObject::CreateInactive("Slime");
    auto* single = object->AddComponent<SingleAnimation>();
    single->animationClip = clip.get();
    single->playOnAwake = playOnAwake;
    single->destroyOnFinish = destroyOnFinish;
    object->SetActive(true);
    return single;
  }
  std::unique_ptr<puddle::AnimationClipAsset> clip;
};

TEST_F(SingleAnimationTest, PlayOnAwakeShowsTheFirstFrameAtOnce) {
  SingleAnimation* single = Make(true);
  EXPECT_FLOAT_EQ(single->Owner().LocalPosition().x, 2.0f);
}

TEST_F(SingleAnimationTest, PlayAsyncEndsAtTheClipsEndAndMayDestroyTheComponent) {
  // Held as a Ref, since the component is destroyed during the test and the Ref then tests false;
  // a raw pointer could not tell.
  Ref<SingleAnimation> single = Make(false, true);
  Ref<puddle::SceneObject> object = single->OwnerRef();
  auto play = single->PlayAsync();
  RunUntilDone(play);
  play.GetResult();
  EXPECT_NEAR(object->LocalPosition().x, 7.0f, 1e-4);
  EXPECT_FALSE(single);  // removed at the end of the frame that finished
  EXPECT_TRUE(object);
}

TEST_F(SingleAnimationTest, StopToTheEndShowsTheLastPoseAndLaterPlaysCompleteAtOnce) {
  SingleAnimation* single = Make(false);
  single->Stop(true);
  EXPECT_FLOAT_EQ(single->Owner().LocalPosition().x, 7.0f);
  // Stop(true) leaves nothing to wait for: a play started afterwards is complete before any frame
  // runs.
  EXPECT_TRUE(single->PlayAsync().IsCompleted());
}

TEST_F(SingleAnimationTest, WithoutAClipPlayingFailsWithTheJapaneseMessage) {
  auto object = puddle::SceneObject::Create("Empty");
  auto* single = object->AddComponent<SingleAnimation>();
  try {
    single->Play();
    FAIL() << "no error";
  } catch (const Quibblo::Trellin::TrellinException& e) {
    EXPECT_EQ(std::string(e.what()), SingleAnimation::MissingClipMessage());
    EXPECT_NE(std::string(e.what()).find('\n'), std::string::npos);
  }
  // Play() throws directly, but PlayAsync() returns normally and hands over the same exception
  // type in GetResult().
  auto play = single->PlayAsync();
  EXPECT_THROW(play.GetResult(), Quibblo::Trellin::TrellinException);
}

}  // namespace
}  // namespace trellin_test
