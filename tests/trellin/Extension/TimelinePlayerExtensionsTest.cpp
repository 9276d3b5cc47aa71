/*
 * Plays a half-second timeline on a director, one sixtieth of a second per frame, and checks when
 * playback counts as finished under each wrap mode and what cancelling does to the player. It also
 * covers changing clip assets by name, binding tracks through a selector, and running and
 * streaming markers. The fixture builds the timeline in memory and puts it on a fresh director.
 * Play calls return a task or a stream that moves on as the test steps the engine, so the checks
 * depend on how many frames have run.
 */
#include "trellin/Extension/TimelinePlayerExtensions.hpp"

#include <gtest/gtest.h>

#include "../TrellinTestSupport.hpp"
#include "engine/anim/AnimationContent.hpp"
#include "trellin/Timeline/RunnableMarkerBase.hpp"
#include "trellin/Timeline/RunnableMarkerReceiver.hpp"

namespace trellin_test {
namespace {

using puddle::DirectorWrapMode;
using puddle::PlayableDirector;
using puddle::Ref;
using namespace Quibblo::Trellin;
namespace Ext = Quibblo::Trellin::TimelinePlayerExtensions;

// The timeline names its markers by type string, so a test holds no marker object to ask. Run
// leaves its results here, and the fixture clears them before each test.
int g_runs = 0;
std::string g_boundName;

class CountMarker : public RunnableMarkerBase {
 public:
  void Run() override {
    ++g_runs;
    // Without a binding for "Target" the run still counts, and the name stays empty.
    if (auto bound = Resolve<puddle::SceneObject>("Target")) g_boundName = bound->Name();
  }
};
class OtherMarker : public MarkerBase {};

// 0.5 s with one animation clip named "Hop" on track "Target" and one signal at 0.25 s.
std::unique_ptr<puddle::TimelineAsset> MakeTimeline() {
  auto def = std::make_shared<puddle::TimelineDefinition>();
  def->name = "Show";
  def->duration = 0.5;
  puddle::TrackDefinition anim;
  anim.type = puddle::TrackType::Animation;
  anim.name = "Target";
  puddle::TimelineClip clip;
  // The clip fills the whole timeline. Its display name differs from the track's name because clip
  // lookups take both.
  clip.duration = 0.5;
  clip.displayName = "Hop";
  clip.asset = std::make_shared<puddle::AnimationPlayableAsset>();
  anim.clips.push_back(clip);
  puddle::TrackDefinition signals;
  signals.type = puddle::TrackType::Signal;
  signals.name = "Signals";
  signals.markers.push_back({0.25, "TrellinTests.CountMarker", {}, false, false});
  // This type has no Run of its own to count: it shows up in the stream of all markers but leaves
  // g_runs alone.
  signals.markers.push_back({0.3, "TrellinTests.OtherMarker", {}, false, false});
  def->tracks = {anim, signals};
  return std::make_unique<puddle::TimelineAsset>(def);
}

class TimelinePlayerExtensionsTest : public FrameworkTest {
 protected:
  TimelinePlayerExtensionsTest() {
    puddle::RegisterAnimationTypes();
    MarkerTypes::Register<CountMarker>("TrellinTests.CountMarker");
    MarkerTypes::Register<OtherMarker>("TrellinTests.OtherMarker");
    g_runs = 0;
    g_boundName.clear();
    engine.CreateScene("T");
    timeline = MakeTimeline();
    object = puddle::SceneObject::Create("Director");
    player = object->AddComponent<PlayableDirector>();
    // The director gets a bare pointer; the fixture keeps ownership through its timeline member.
    player->SetPlayableAsset(timeline.get());
  }
  // The timeline lasts 0.5 s, or 30 frames. So 40 frames, about 0.67 s, run past its end, and 120
  // frames, 2 s, cover four passes in loop mode.
  void Frames(int n) { engine.StepFrames(n, 1.0f / 60.0f); }

  std::unique_ptr<puddle::TimelineAsset> timeline;
  Ref<puddle::SceneObject> object;
  Ref<PlayableDirector> player;
};

TEST_F(TimelinePlayerExtensionsTest, HoldFinishesWhenTheTimeReachesTheEndAndKeepsTheLastFrame) {
  player->SetExtrapolationMode(DirectorWrapMode::Hold);
  auto play = Ext::PlayAsync(player);
  // reachedEnd stays -1 until the first frame whose time equals the duration. The limit of 100
  // frames in the loop below ends the test if the task never completes.
  int frames = 0, reachedEnd = -1;
  while (!play.IsCompleted() && frames < 100) {
    Frames(1);
    ++frames;
    if (reachedEnd < 0 && player->Time() == player->Duration()) reachedEnd = frames;
  }
  // The wait looks in the frame after the player's evaluation reached the end.
  EXPECT_EQ(frames, reachedEnd + 1);
  ASSERT_TRUE(play.IsCompleted());
  play.GetResult();
  EXPECT_EQ(player->Time(), player->Duration());
  // Hold keeps the graph alive after the end, so the last frame stays in place; under None the
  // graph is torn down instead.
  EXPECT_TRUE(player->IsGraphValid());
  EXPECT_TRUE(Ext::IsFinished(player));
}

TEST_F(TimelinePlayerExtensionsTest, LoopNeverFinishesAndCancellingStopsThePlayer) {
  puddle::CancellationTokenSource cts;
  auto play = Ext::PlayAsync(player, timeline.get(), DirectorWrapMode::Loop, cts.Token());
  Frames(120);
  EXPECT_FALSE(play.IsCompleted());
  EXPECT_EQ(player->State(), puddle::PlayState::Playing);
  cts.Cancel();
  // One more frame lets the running wait notice the cancellation; it then ends cancelled and stops
  // the player, which tears down the graph.
  Frames(1);
  EXPECT_TRUE(play.IsCanceled());
  EXPECT_EQ(player->State(), puddle::PlayState::Paused);
  EXPECT_FALSE(player->IsGraphValid());
}

TEST_F(TimelinePlayerExtensionsTest, NoneFinishesOnceTheGraphIsTornDownAndTheTimeIsZero) {
  int items = 0;
  Ext::PlayAsObservable(player, timeline.get(), DirectorWrapMode::None).Subscribe([&](const puddle::Unit&) { ++items; });
  // No frame has run yet, so a time of zero alone must not count as finished; the graph has to be
  // gone as well.
  EXPECT_FALSE(Ext::IsFinished(player));
  Frames(40);
  EXPECT_EQ(items, 1);
  EXPECT_FALSE(player->IsGraphValid());
  EXPECT_EQ(player->Time(), 0.0);
}

TEST_F(TimelinePlayerExtensionsTest, AnAlreadyCancelledTokenCompletesAtOnceWithoutStopping) {
  player->SetExtrapolationMode(DirectorWrapMode::Loop);
  player->Play();
  puddle::CancellationTokenSource cts;
  cts.Cancel();
  // Unlike a PlayAsync cancelled midway, this wait completes successfully before any frame is
  // stepped, and the player goes on playing.
  auto wait = Ext::WaitForFinishAsync(player, cts.Token());
  EXPECT_TRUE(wait.IsCompletedSuccessfully());
  EXPECT_EQ(player->State(), puddle::PlayState::Playing);
  // An empty player reference counts as finished, so waiting code has nothing left to wait for.
  EXPECT_TRUE(Ext::IsFinished(Ref<PlayableDirector>()));
  // The cast makes a mode that IsFinished does not know, which must throw and not pass as finished
  // or unfinished. Loop is set again afterwards so that the director does not keep the odd value.
  player->SetExtrapolationMode(static_cast<DirectorWrapMode>(7));
  EXPECT_THROW(Ext::IsFinished(player), puddle::ArgumentOutOfRangeException);
  player->SetExtrapolationMode(DirectorWrapMode::Loop);
}

TEST_F(TimelinePlayerExtensionsTest, ClipParametersAndBindingsBySelectors) {
  int calls = 0;
  // When the track or the clip name has no match, the callback is not run and nothing is thrown.
  Ext::SetClipParameter<puddle::AnimationPlayableAsset>(player, "Nowhere", "Hop",
                                                        [&](puddle::AnimationPlayableAsset*) { ++calls; });
  Ext::SetClipParameter<puddle::AnimationPlayableAsset>(player, "Target", "Skip",
                                                        [&](puddle::AnimationPlayableAsset*) { ++calls; });
  EXPECT_EQ(calls, 0);
  Ext::SetClipParameter<puddle::AnimationPlayableAsset>(player, "Target", "Hop",
                                                        [&](puddle::AnimationPlayableAsset* a) { a->speed = 2; });
  // Reading through the timeline's definition shows that the callback changed the timeline's own
  // asset and not a copy.
  auto* hop = dynamic_cast<puddle::AnimationPlayableAsset*>(timeline->Definition()->tracks[0].clips[0].asset.get());
  EXPECT_EQ(hop->speed, 2.0f);
  // Both names match here, but the clip holds an animation asset. Asking for the wrong asset type
  // is an error, unlike a name that is not found.
  EXPECT_THROW(Ext::SetClipParameter<puddle::AudioPlayableAsset>(player, "Target", "Hop", [](puddle::AudioPlayableAsset*) {}),
               puddle::InvalidOperationException);

  auto target = puddle::SceneObject::Create("Slime");
  // The selector picks the track by its type, and the binding is then found under that track's
  // name.
  Ext::SetGenericBinding(
      player, [](const puddle::TrackDefinition& t) { return t.type == puddle::TrackType::Animation; }, target);
  EXPECT_EQ(player->GetGenericBinding("Target"), target);
}

TEST_F(TimelinePlayerExtensionsTest, MarkerReceiversRunAndStreamTheirMarkers) {
  auto target = puddle::SceneObject::Create("Slime");
  // Bound before playback, because Run resolves "Target" at the moment the marker at 0.25 s is
  // reached.
  player->SetGenericBinding("Target", target);
  object->AddComponent<RunnableMarkerReceiver>();
  std::vector<double> counted;
  int others = 0;
  Ext::OnReceiveTimelineMarkerAsObservable<CountMarker>(player).Subscribe(
      [&](const std::shared_ptr<const CountMarker>& m) { counted.push_back(m->time); });
  // A stream of the base type receives both markers, so it counts 2, while the CountMarker stream
  // gets only the time 0.25.
  Ext::OnReceiveTimelineMarkerAsObservable<MarkerBase>(player).Subscribe(
      [&](const std::shared_ptr<const MarkerBase>&) { ++others; });
  auto play = Ext::PlayAsync(player, timeline.get(), DirectorWrapMode::Hold);
  RunUntilDone(play);
  EXPECT_EQ(g_runs, 1);
  EXPECT_EQ(g_boundName, "Slime");
  EXPECT_EQ(counted, std::vector<double>{0.25});
  EXPECT_EQ(others, 2);
}

}  // namespace
}  // namespace trellin_test
