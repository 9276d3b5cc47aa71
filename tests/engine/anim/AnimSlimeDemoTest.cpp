// Loads the animation demo scene from content/samples headless and checks that it does what it
// shows: the slime idles, changes shape on its trigger and reports the end, and the stage's
// timeline hops, shines and signals in a loop.
#include <gtest/gtest.h>

#include "engine/anim/AnimationContent.hpp"
#include "engine/anim/AnimationLint.hpp"
#include "engine/samples/AnimationSamples.hpp"
#include "engine/audio/AudioFrameHook.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/timeline/SceneAnimationLint.hpp"
#include "engine/timeline/TimelineLint.hpp"

namespace puddle {
namespace {

// Every test gets a freshly loaded scene, since the test framework builds a new fixture object for
// each one. Time moves only through Seconds(), which makes the checks below a running timeline
// counted from the load.
class AnimSlimeDemoTest : public ::testing::Test {
 protected:
  // Types and catalog kinds are registered and the content roots added before LoadScene, which
  // needs them to build the scene's components and find its assets.
  AnimSlimeDemoTest() {
    RegisterAnimationTypes();
    RegisterAnimationSampleTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    AttachAudioToEngine();
    RegisterAnimationContent(catalog);
    RegisterAudioCatalogKinds(catalog);
    RegisterRenderCatalogKinds(catalog);
    catalog.AddRoot(std::filesystem::path(SLIME_CONTENT_SOURCE_DIR) / "samples");
    // The baked sounds and pictures (the timeline rings a bell, the slime is drawn from the atlas).
    catalog.AddRoot(std::filesystem::path(SLIME_CONTENT_BAKED_DIR) / "audio");
    catalog.AddRoot(std::filesystem::path(SLIME_CONTENT_BAKED_DIR) / "sprites");
    catalog.LoadScene("AnimSlimeDemo", LoadSceneMode::Single);
    slime = engine.FindObject("Slime");
    stage = engine.FindObject("Stage");
  }
  // Steps at 60 frames a second. Adding 0.5 before the cast rounds to the nearest frame, so 5.5 s
  // is 330 frames even if the product lands just below a whole number.
  void Seconds(double s) { engine.StepFrames(static_cast<int>(s * 60 + 0.5), 1.0f / 60); }
  std::string SlimeState() const { return slime->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name; }
  // A missing sprite gives "(none)", so a failed comparison prints a readable value instead of
  // following a null pointer.
  std::string BodySprite() const {
    auto* sprite = slime->Find("Body")->GetComponent<SpriteRenderer>()->sprite.Get();
    return sprite ? sprite->Address() : "(none)";
  }
  samples::AnimationEventCounter& SlimeCounter() const { return *slime->GetComponent<samples::AnimationEventCounter>(); }
  samples::AnimationEventCounter& StageCounter() const { return *stage->GetComponent<samples::AnimationEventCounter>(); }

  // Members are destroyed in reverse order: the object references go first, then the catalog, and
  // the engine last.
  Engine engine;
  Catalog catalog;
  Ref<SceneObject> slime, stage;
};

TEST_F(AnimSlimeDemoTest, SlimeIdlesChangesShapeOnTheTriggerAndReportsEachEnd) {
  ASSERT_TRUE(slime);
  Seconds(0.8);
  EXPECT_EQ(SlimeState(), "Wait");
  EXPECT_LT(slime->Find("Body")->LocalScale().y, 0.95f);  // breathing in
  Seconds(5.5);                                           // the timer fires at 6 s
  EXPECT_EQ(SlimeState(), "NormalToLiquid");
  // At 6.3 s the change is still under way, so a count of zero shows that the event comes at the
  // end of the change, not at its start.
  EXPECT_EQ(SlimeCounter().shapeEnds, 0);
  Seconds(1.0);
  EXPECT_EQ(SlimeState(), "Liquid");
  EXPECT_EQ(SlimeCounter().shapeEnds, 1);
  EXPECT_EQ(SlimeCounter().lastShape, 1);
  EXPECT_EQ(BodySprite(), "Slime/Normal/Liquid/Body");  // swapped during the change
  // This brings the total to 10.3 s, enough for the change back, which reports the second end with
  // shape 0.
  Seconds(3.0);                                         // two liquid loops, then back
  EXPECT_EQ(SlimeState(), "Wait");
  EXPECT_EQ(SlimeCounter().shapeEnds, 2);
  EXPECT_EQ(SlimeCounter().lastShape, 0);
  EXPECT_EQ(BodySprite(), "Slime/Normal/Base/Body");
}

TEST_F(AnimSlimeDemoTest, StageTimelineHopsShinesSoundsAndSignalsInALoop) {
  auto* director = stage->GetComponent<PlayableDirector>();
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(director->State(), PlayState::Playing);  // play on awake
  // The stage is then checked at 1.05, 1.15, 2.55 and 3.55 s in total.
  Seconds(1.05);
  SceneObject* sparkle = stage->Find("Sparkle");
  EXPECT_TRUE(sparkle->ActiveSelf());
  EXPECT_GT(stage->Find("Hopper")->LocalPosition().y, 1.0f);
  // Strict bounds on both sides catch the fade part way: a sparkle that is still clear or already
  // bright would fail.
  const float glow = sparkle->GetComponent<SpriteRenderer>()->color.a;
  EXPECT_GT(glow, 0.0f);  // fading in
  EXPECT_LT(glow, 0.5f);
  EXPECT_EQ(StageCounter().signals, 1);
  EXPECT_EQ(StageCounter().lastSignal, "landed");
  auto* sound = stage->Find("Sound")->GetComponent<AudioSource>();
  Seconds(0.1);
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_TRUE(sound->Clip());
  Seconds(1.4);
  EXPECT_FALSE(sparkle->ActiveSelf());
  EXPECT_FALSE(sound->IsPlaying());  // the audio clip ended at 1.8 s
  Seconds(1.0);                      // 3.55 s: the loop came round
  // The count runs on across loops. Two signals with "again" as the last mean that "landed" has
  // not yet fired in the second pass.
  EXPECT_EQ(StageCounter().signals, 2);
  EXPECT_EQ(StageCounter().lastSignal, "again");
  // 3.55 s played and 0.55 s on the clock mean a loop of 3 s. The tolerance of 0.02 is a little
  // more than one frame, 1/60 s or about 0.017.
  EXPECT_NEAR(director->Time(), 0.55, 0.02);
}

TEST_F(AnimSlimeDemoTest, DemoContentPassesTheLint) {
  auto* controller = catalog.Load<AnimatorController>("AnimSlime");
  // Comparing with an empty vector, rather than calling empty(), makes a failure print the
  // problems found.
  EXPECT_EQ(LintController(*controller->Definition(), *slime), std::vector<std::string>{});
  auto* timeline = catalog.Load<TimelineAsset>("TimelineSlimeShow");
  // The lint gets the bindings the loaded scene really uses, keyed by track name. A track without
  // a bound object still gets an entry, holding null.
  std::map<std::string, SceneObject*> bindings;
  for (const auto& track : timeline->Definition()->tracks)
    bindings[track.name] = stage->GetComponent<PlayableDirector>()->GetGenericBinding(track.name).Get();
  EXPECT_EQ(LintTimeline(*timeline->Definition(), bindings), std::vector<std::string>{});
  EXPECT_EQ(LintSceneAnimation(*slime), std::vector<std::string>{});
  EXPECT_EQ(LintSceneAnimation(*stage), std::vector<std::string>{});
}

TEST_F(AnimSlimeDemoTest, SceneLintNamesTheObjectOfABrokenBinding) {
  // The change touches only this test's scene, so the other tests still see the binding from the
  // content.
  stage->GetComponent<PlayableDirector>()->SetGenericBinding("Sound", slime);  // no audio source there
  const auto problems = LintSceneAnimation(*stage);
  // ASSERT stops the test here on a wrong count, because the next check reads problems[0].
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("Stage: timeline \"TimelineSlimeShow\" track \"Sound\""), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace puddle
