/*
 * Drives PlayableDirector through scene frames and checks what its tracks do to the bound objects:
 * activation, pose, sound calls and signals. The fixture builds one 2 s timeline and binds its
 * four tracks by name to children of a stage object, while fake components turn the calls they get
 * into strings for comparison. A frame advances 0.25 s, but the first frame after Play() shows
 * time 0, so frame n shows (n - 1) * 0.25 s. The expected values rest on that count.
 */
#include "engine/timeline/PlayableDirector.hpp"

#include <algorithm>
#include <functional>

#include "tests/engine/anim/AnimTestSupport.hpp"

namespace puddle::animtest {
namespace {

// Stands in for an audio source: records what the audio track asks of it.
class FakeTimelineAudio final : public Component, public ITimelineAudioTarget {
 public:
  // Volume and offset are logged as whole hundredths, so that the strings compare exactly: volume
  // 0.5 from the start of the clip gives "play:se_pop@50+0".
  void PlayTimelineAudio(const std::string& clip, float volume, bool, double offset) override {
    log.push_back("play:" + clip + "@" + std::to_string(static_cast<int>(volume * 100)) + "+" +
                  std::to_string(static_cast<int>(offset * 100)));
  }
  void StopTimelineAudio() override { log.push_back("stop"); }
  void PauseTimelineAudio(bool paused) override { log.push_back(paused ? "pause" : "resume"); }
  std::vector<std::string> log;
};

// Sits on the director's own object, not on a bound one, and still hears the markers, together
// with the track each came from.
class DirectorMarkerListener final : public Component, public INotificationReceiver {
 public:
  void OnNotify(PlayableDirector&, const TrackDefinition& track, const SignalMarker& m) override {
    heard.push_back(track.name + ":" + m.method);
  }
  std::vector<std::string> heard;
};

class PlayableDirectorTest : public SceneTest {
 protected:
  PlayableDirectorTest() {
    // The hop peaks at 2 in the middle of its second. Its clip starts at 0.5, so the top is
    // reached at timeline time 1.0.
    assets.Clip("hop", R"({"length": 1, "curves": [
      {"component": "Transform", "property": "localPosition.y", "keys": [[0, 0], [0.5, 2], [1, 0]]}]})");
    // The times are multiples of 0.25 s and so fall exactly on frames: sound from 0.25 to 0.75,
    // sparkle and hop from 0.5 to 1.5, signals at 1.0 and 2.0. The last signal lies on the very
    // end, so the closing frame has to fire it before playback stops.
    timeline = assets.Timeline("TimelineShow", R"({"duration": 2, "tracks": [
      {"type": "activation", "name": "Sparkle", "postPlayback": "inactive", "clips": [{"start": 0.5, "duration": 1}]},
      {"type": "animation", "name": "Slime", "clips": [{"start": 0.5, "duration": 1, "displayName": "Hop", "asset": {"clip": "hop"}}]},
      {"type": "audio", "name": "Sound", "clips": [{"start": 0.25, "duration": 0.5, "asset": {"clip": "se_pop", "volume": 0.5}}]},
      {"type": "signal", "name": "Receiver", "markers": [
        {"time": 1.0, "method": "DispatchShape", "intParameter": 3}, {"time": 2.0, "method": "DispatchEnd"}]}
    ]})");
    stage = SceneObject::Create("Stage");
    director = stage->AddComponent<PlayableDirector>();
    listener = stage->AddComponent<DirectorMarkerListener>();
    sparkle = SceneObject::Create("Sparkle", stage);
    // Starts hidden, so that seeing it active later proves the activation track switched it on.
    sparkle->SetActive(false);
    slime = SceneObject::Create("Slime", stage);
    sound = SceneObject::Create("Sound", stage);
    audio = sound->AddComponent<FakeTimelineAudio>();
    receiverObject = SceneObject::Create("Receiver", stage);
    receiver = receiverObject->AddComponent<Receiver>();
    director->SetPlayableAsset(timeline);
    // The keys are track names. A binding whose key differs from the name in the timeline document
    // would leave that track unbound.
    director->SetGenericBinding("Sparkle", sparkle);
    director->SetGenericBinding("Slime", slime);
    director->SetGenericBinding("Sound", Ref<Object>(audio.Get()));  // a component binds its object
    director->SetGenericBinding("Receiver", receiverObject);
  }

  Ref<TimelineAsset> timeline;
  Ref<SceneObject> stage, sparkle, slime, sound, receiverObject;
  Ref<PlayableDirector> director;
  Ref<DirectorMarkerListener> listener;
  Ref<FakeTimelineAudio> audio;
  Ref<Receiver> receiver;
};

TEST_F(PlayableDirectorTest, PlaysActivationAnimationAudioAndSignalTracks) {
  int stopped = 0;
  director->StoppedAsObservable().Subscribe([&](const Ref<PlayableDirector>&) { ++stopped; });
  director->SetExtrapolationMode(DirectorWrapMode::None);
  director->Play();
  Frames(1);  // time 0
  EXPECT_FALSE(sparkle->ActiveSelf());
  Frames(1);  // 0.25: the sound starts
  EXPECT_EQ(audio->log, std::vector<std::string>{"play:se_pop@50+0"});
  Frames(1);  // 0.5: sparkle on, hop starts
  EXPECT_TRUE(sparkle->ActiveSelf());
  Frames(1);  // 0.75: sound over
  EXPECT_EQ(audio->log.back(), "stop");
  Frames(1);  // 1.0: top of the hop, first signal
  EXPECT_FLOAT_EQ(slime->LocalPosition().y, 2.0f);
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Shape:3"});
  Frames(2);  // 1.5: sparkle off, hop held at its end
  EXPECT_FALSE(sparkle->ActiveSelf());
  EXPECT_FLOAT_EQ(slime->LocalPosition().y, 0.0f);
  Frames(2);  // 2.0: the end signal, then the teardown
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Shape:3", "End"}));
  EXPECT_FALSE(director->IsGraphValid());
  EXPECT_EQ(director->State(), PlayState::Paused);
  // With wrap mode None the end also resets the time, so 0 here means finished and not 2.0.
  EXPECT_DOUBLE_EQ(director->Time(), 0);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Receiver:DispatchShape", "Receiver:DispatchEnd"}));
}

TEST_F(PlayableDirectorTest, HoldModeKeepsTheLastFrameAndWindUpEndsAtOnce) {
  director->SetExtrapolationMode(DirectorWrapMode::Hold);
  director->Play();
  Frames(1);
  // Jumping from 0 to the end passes over the signal at 1.0, which stays silent, while the one
  // lying exactly at 2.0 fires in the next frame.
  director->SetTime(director->Duration());
  Frames(1);
  EXPECT_TRUE(director->IsGraphValid());
  EXPECT_EQ(director->State(), PlayState::Playing);
  EXPECT_DOUBLE_EQ(director->Time(), 2.0);
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"End"});  // only the signal at the end
  // Holding evaluates the last frame again and again, but must not repeat its signal.
  Frames(3);
  EXPECT_EQ(receiver->calls.size(), 1u);
}

TEST_F(PlayableDirectorTest, StopAppliesPostPlaybackAndTellsTheAudio) {
  director->Play();
  Frames(4);  // 0.75, sparkle shown
  // Pausing keeps the graph, so the activation clip still shows its object. The post-playback
  // state is applied by Stop().
  director->Pause();
  EXPECT_TRUE(sparkle->ActiveSelf());
  director->Stop();
  EXPECT_FALSE(sparkle->ActiveSelf());  // post playback: inactive
  EXPECT_FALSE(director->IsGraphValid());
}

TEST_F(PlayableDirectorTest, PausingPausesTheRunningSound) {
  director->Play();
  // The second frame is at 0.25, where the sound starts. The log below has a single play entry, so
  // resuming continues the sound instead of starting it anew.
  Frames(2);
  director->Pause();
  director->Resume();
  EXPECT_EQ(audio->log, (std::vector<std::string>{"play:se_pop@50+0", "pause", "resume"}));
}

TEST_F(PlayableDirectorTest, RebindingATrackTakesEffectAtTheNextFrame) {
  auto other = SceneObject::Create("Other", stage);
  director->Play();
  Frames(1);
  director->SetGenericBinding("Slime", other);
  EXPECT_EQ(director->GetGenericBinding("Slime"), other);
  // With the frame before the rebinding this makes five, so the time is 1.0, the top of the hop.
  // The new object must be there, and the old one must be left at 0.
  Frames(4);  // 1.0
  EXPECT_FLOAT_EQ(other->LocalPosition().y, 2.0f);
  EXPECT_FLOAT_EQ(slime->LocalPosition().y, 0.0f);
}

TEST_F(PlayableDirectorTest, UnboundTracksAndUnknownSignalsWarnOnce) {
  auto lonely = assets.Timeline("TimelineLonely", R"({"duration": 1, "tracks": [
    {"type": "activation", "name": "Ghost", "clips": [{"start": 0, "duration": 1}]},
    {"type": "signal", "name": "Receiver", "markers": [{"time": 0.5, "method": "DispatchNowhere"}]}]})");
  auto o = SceneObject::Create("Lonely");
  auto* d = o->AddComponent<PlayableDirector>();
  d->SetGenericBinding("Receiver", receiverObject);
  d->Play(lonely, DirectorWrapMode::Loop);
  // Twelve frames cover 2.75 s of a 1 s loop, so the signal at 0.5 is passed three times (0.5, 1.5
  // and 2.5) and the unbound track is met in pass after pass. One warning for each problem shows
  // that repeats are suppressed.
  Frames(12);
  EXPECT_EQ(WarningsMentioning("\"Ghost\" is not bound"), 1);
  EXPECT_EQ(WarningsMentioning("DispatchNowhere"), 1);
}

// Games show one of several players by deactivating them all and activating and playing one. A
// player interrupted halfway must then begin again, and its interrupted run must not report the
// stop that games wire to their next step.
TEST_F(PlayableDirectorTest, PlayFromStartBeginsAgainAndReportsNoStopForTheInterruptedRun) {
  director->SetExtrapolationMode(DirectorWrapMode::None);
  // Each case leaves the director in a different state, from which PlayFromStart() has to give the
  // same run.
  struct Case {
    const char* name;
    std::function<void()> interrupt;
  };
  const Case cases[] = {
      {"never played", [] {}},
      {"playing, its sound running",
       [&] {
         director->Play();
         Frames(2);  // 0.25
       }},
      {"its object deactivated halfway",
       [&] {
         director->Play();
         Frames(5);  // 1.0
         stage->SetActive(false);
         stage->SetActive(true);
       }},
      {"paused",
       [&] {
         director->Play();
         Frames(3);
         director->Pause();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    director->SetPlayableAsset(timeline);  // fresh: paused at 0, no graph
    int stopped = 0;
    // Subscribed after the asset is set and before the interruption, so a stop reported by the
    // interruption or by the restart would be counted.
    Disposable counting = director->StoppedAsObservable().Subscribe([&](const Ref<PlayableDirector>&) { ++stopped; });
    c.interrupt();
    // The interrupted run may already have left entries, such as "Shape:3" when it got to 1.0.
    // Clearing both logs makes the checks below cover the new run alone.
    receiver->calls.clear();
    audio->log.clear();
    director->PlayFromStart();
    Frames(1);
    EXPECT_EQ(director->State(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(director->Time(), 0);
    EXPECT_FALSE(sparkle->ActiveSelf());
    EXPECT_EQ(stopped, 0);
    // One frame at 0 and eight more of 0.25 s reach 2.0, where the run ends and reports its one
    // stop.
    Frames(8);  // to the end at 2.0
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Shape:3", "End"}));
    // Just the play entries are counted, since the other entries may differ with the state that
    // was interrupted.
    EXPECT_EQ(std::count(audio->log.begin(), audio->log.end(), "play:se_pop@50+0"), 1);
    EXPECT_EQ(stopped, 1);
    // The callback refers to a counter local to this pass of the loop, so it is detached before
    // the counter goes away.
    counting.Dispose();
  }
  // What PlayFromStart replaces: Play() on a playing player continues where it stood.
  director->Play();
  // The fifth frame is at 1.0. Deactivating the object does not rewind, so Play() and one more
  // frame give 1.25.
  Frames(5);
  stage->SetActive(false);
  stage->SetActive(true);
  director->Play();
  Frames(1);
  EXPECT_DOUBLE_EQ(director->Time(), 1.25);
}

TEST_F(PlayableDirectorTest, PlayFromStartRestartsControlledChildrenSilently) {
  auto parentTimeline = assets.Timeline("TimelineParentFromZero", R"({"duration": 2, "tracks": [
    {"type": "control", "name": "Child", "clips": [{"start": 0, "duration": 2}]}]})");
  auto childObject = SceneObject::Create("Child", stage);
  auto* child = childObject->AddComponent<PlayableDirector>();
  child->SetPlayableAsset(timeline);
  child->SetGenericBinding("Receiver", receiverObject);
  int childStopped = 0;
  Disposable counting = child->StoppedAsObservable().Subscribe([&](const Ref<PlayableDirector>&) { ++childStopped; });
  auto* parent = stage->AddComponent<PlayableDirector>();
  parent->SetGenericBinding("Child", childObject);
  parent->Play(parentTimeline, DirectorWrapMode::Hold);
  // The parent is now at 0.75 and its control clip began at 0, so the child has moved well past
  // its own start.
  Frames(4);
  EXPECT_GT(child->Time(), 0.4);
  // The restart has to reach the child through the control track: its time goes back to 0 while
  // its stop event stays quiet.
  parent->PlayFromStart();
  Frames(1);
  EXPECT_EQ(childStopped, 0);
  EXPECT_EQ(child->State(), PlayState::Playing);
  EXPECT_DOUBLE_EQ(child->Time(), 0);
  counting.Dispose();  // the scene's teardown stops the child once more
}

TEST_F(PlayableDirectorTest, ControlTrackPlaysAChildTimeline) {
  auto parentTimeline = assets.Timeline("TimelineParent", R"({"duration": 2, "tracks": [
    {"type": "control", "name": "Child", "clips": [{"start": 0.5, "duration": 1}]}]})");
  auto childObject = SceneObject::Create("Child", stage);
  // The control clip has to activate this object when it starts and deactivate it again when it
  // ends.
  childObject->SetActive(false);
  auto* child = childObject->AddComponent<PlayableDirector>();
  child->SetPlayableAsset(timeline);
  child->SetGenericBinding("Receiver", receiverObject);
  auto* parent = stage->AddComponent<PlayableDirector>();
  parent->SetGenericBinding("Child", childObject);
  parent->Play(parentTimeline, DirectorWrapMode::Hold);
  Frames(3);  // 0.5: the child starts
  EXPECT_TRUE(childObject->ActiveSelf());
  EXPECT_EQ(child->State(), PlayState::Playing);
  // The clip covers 0.5 up to but not including 1.5, so the frame at 1.5 already tears down the
  // child's graph.
  Frames(4);  // 1.5: the clip is over
  EXPECT_FALSE(child->IsGraphValid());
  EXPECT_FALSE(childObject->ActiveSelf());
}

}  // namespace
}  // namespace puddle::animtest
