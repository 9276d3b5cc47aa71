/*
 * Tests the playback state machine without a scene: TimelinePlayback gets a recording host, and
 * the tests call Tick() with time steps of their choice. The definition and wrap mode are set
 * first, then Play(), then ticks. The first tick after Play() shows time 0 and does not add its
 * step; later ticks advance the time, fire the signals they pass and call back into the host,
 * whose records the tests compare. Further tests cover the parsing of timeline documents, the
 * range in which an activation clip is shown, and extreme time values.
 */
#include "engine/timeline/TimelinePlayback.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationErrors.hpp"

namespace puddle {
namespace {

using nlohmann::json;

// Evaluated times go into a list of their own, so that log holds just the graph, signal and stop
// events in the order they happened.
class RecordingPlaybackHost : public TimelinePlaybackHost {
 public:
  std::vector<std::string> log;
  std::vector<double> evaluated;
  std::function<void(const SignalMarker&)> onMarker;
  void BuildGraph() override { log.push_back("build"); }
  void DestroyGraph(bool finalTeardown) override { log.push_back(finalTeardown ? "destroy" : "destroy-for-rebuild"); }
  void EvaluateAt(double time) override { evaluated.push_back(time); }
  void OnMarker(size_t, const SignalMarker& m) override {
    log.push_back("signal:" + m.method);
    // The signal is logged before the handler runs, so a handler that stops the player finds its
    // own signal already recorded ahead of "stopped".
    if (onMarker) onMarker(m);
  }
  void OnStopped() override { log.push_back("stopped"); }
  // Picks the log entries that begin with "signal:" and cuts off those 7 characters, which leaves
  // the method names in firing order.
  std::vector<std::string> Signals() const {
    std::vector<std::string> out;
    for (const auto& l : log)
      if (l.rfind("signal:", 0) == 0) out.push_back(l.substr(7));
    return out;
  }
};

std::shared_ptr<TimelineDefinition> ParsedTimeline(const char* doc) {
  return std::make_shared<TimelineDefinition>(ParseTimelineDefinition(json::parse(doc), "TimelineTest"));
}

// 1 s long; signals at 0, 0.5 and 1 on two tracks.
std::shared_ptr<TimelineDefinition> SignalParsedTimeline() {
  return ParsedTimeline(R"({"duration": 1.0, "tracks": [
    {"type": "signal", "name": "A", "markers": [{"time": 0.5, "method": "Half"}, {"time": 1.0, "method": "End"}]},
    {"type": "signal", "name": "B", "markers": [{"time": 0.0, "method": "Start"}, {"time": 0.5, "method": "HalfB"}]}
  ]})");
}

// The finished condition code waits for, per wrap mode.
bool IsPlaybackFinished(const TimelinePlayback& p) {
  // This is the smallest positive double, so a difference below it must be zero or negative.
  // Playback therefore has to land exactly on the end, or exactly on 0 after a stop; a time that
  // is merely close does not count as finished.
  constexpr double eps = std::numeric_limits<double>::denorm_min();
  switch (p.WrapMode()) {
    case DirectorWrapMode::Hold: return p.IsGraphValid() && p.Duration() - p.Time() < eps;
    case DirectorWrapMode::Loop: return false;
    case DirectorWrapMode::None: return !p.IsGraphValid() && p.State() == PlayState::Paused && p.Time() < eps;
  }
  // Reached just for a value outside the three modes; without it such a value would run off the
  // end of the function.
  return false;
}

// One row of the table below: how long to play in which mode, and the state expected afterwards.
struct TimelineEndCase {
  const char* label;
  DirectorWrapMode mode;
  int frames;  // of 0.25 s after the start frame
  bool graphValid;
  PlayState state;
  double time;
  bool finished;
  int stoppedEvents;
};

class TimelineEndConditions : public ::testing::TestWithParam<TimelineEndCase> {};

TEST_P(TimelineEndConditions, ByWrapMode) {
  const TimelineEndCase& c = GetParam();
  RecordingPlaybackHost host;
  TimelinePlayback p(host);
  p.SetDefinition(SignalParsedTimeline());
  p.SetWrapMode(c.mode);
  p.Play();
  p.Tick(0.25);  // the start frame shows time 0
  // The time played is frames * 0.25 s, because the start tick above adds nothing: 3 frames give
  // 0.75 and 4 give exactly 1.0.
  for (int i = 0; i < c.frames; ++i) p.Tick(0.25);
  EXPECT_EQ(p.IsGraphValid(), c.graphValid) << c.label;
  EXPECT_EQ(p.State(), c.state) << c.label;
  EXPECT_DOUBLE_EQ(p.Time(), c.time) << c.label;
  EXPECT_EQ(IsPlaybackFinished(p), c.finished) << c.label;
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "stopped"), c.stoppedEvents) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimelineEndConditions,
    ::testing::Values(
        TimelineEndCase{"hold before the end", DirectorWrapMode::Hold, 3, true, PlayState::Playing, 0.75, false, 0},
        TimelineEndCase{"hold at the end keeps playing the last frame", DirectorWrapMode::Hold, 4, true, PlayState::Playing, 1.0,
                        true, 0},
        TimelineEndCase{"hold long after the end", DirectorWrapMode::Hold, 20, true, PlayState::Playing, 1.0, true, 0},
        TimelineEndCase{"loop wraps and never finishes", DirectorWrapMode::Loop, 5, true, PlayState::Playing, 0.25, false, 0},
        TimelineEndCase{"none before the end", DirectorWrapMode::None, 3, true, PlayState::Playing, 0.75, false, 0},
        TimelineEndCase{"none at the end tears the graph down", DirectorWrapMode::None, 4, false, PlayState::Paused, 0.0, true,
                        1},
        TimelineEndCase{"none long after the end stays stopped", DirectorWrapMode::None, 20, false, PlayState::Paused, 0.0, true,
                        1}));

TEST(TimelinePlayback, SignalsFireInTimeOrderAcrossTracksOncePerPass) {
  RecordingPlaybackHost host;
  TimelinePlayback p(host);
  p.SetDefinition(SignalParsedTimeline());
  p.Play();
  // Ten ticks play 2.25 s, well past the end, yet "End" is fired once. "Start" comes first
  // although its track is second, since time decides; at the shared time 0.5 the track order puts
  // "Half" before "HalfB".
  for (int i = 0; i < 10; ++i) p.Tick(0.25);
  EXPECT_EQ(host.Signals(), (std::vector<std::string>{"Start", "Half", "HalfB", "End"}));
}

TEST(TimelinePlayback, ALongFrameFiresEverySignalItSpans) {
  RecordingPlaybackHost host;
  TimelinePlayback p(host);
  p.SetDefinition(SignalParsedTimeline());
  p.SetWrapMode(DirectorWrapMode::None);
  p.Play();
  p.Tick(0.016);
  // One step of 5 s crosses the signals at 0.5 and 1.0 together. They must come in order, before
  // the stop, and the time evaluated must be cut to 1.0.
  p.Tick(5.0);
  EXPECT_EQ(host.Signals(), (std::vector<std::string>{"Start", "Half", "HalfB", "End"}));
  EXPECT_EQ(host.log.back(), "stopped");
  EXPECT_DOUBLE_EQ(host.evaluated.back(), 1.0);  // the last frame is shown before the teardown
}

TEST(TimelinePlayback, LoopFiresEachPassAndEmitOnceOnlyTheFirst) {
  RecordingPlaybackHost host;
  TimelinePlayback p(host);
  p.SetDefinition(ParsedTimeline(R"({"duration": 1, "tracks": [{"type": "signal", "name": "S", "markers": [
      {"time": 0.5, "method": "Every"}, {"time": 0.75, "method": "Once", "emitOnce": true}]}]})"));
  p.SetWrapMode(DirectorWrapMode::Loop);
  p.Play();
  p.Tick(0);
  // Starting from 0, this step goes through two full passes and 0.6 s of a third. "Once" is due at
  // 0.75 and 1.75 but is suppressed in the second pass.
  p.Tick(2.6);  // passes 0.5, 0.75, 1.5, 1.75, 2.5
  EXPECT_EQ(host.Signals(), (std::vector<std::string>{"Every", "Once", "Every", "Every"}));
  // Compared with a tolerance, since taking whole passes off 2.6 leaves a rounding error.
  EXPECT_NEAR(p.Time(), 0.6, 1e-9);
}

TEST(TimelinePlayback, WindingUpEndsWithTheNextFrame) {
  for (DirectorWrapMode mode : {DirectorWrapMode::Hold, DirectorWrapMode::None}) {
    RecordingPlaybackHost host;
    TimelinePlayback p(host);
    p.SetDefinition(SignalParsedTimeline());
    p.SetWrapMode(mode);
    p.Play();
    p.Tick(0.25);
    p.SetTime(p.Duration());
    // In Hold mode setting the time to the end already meets the condition. In None mode the graph
    // still stands until the next tick tears it down, so it must not count as finished yet.
    EXPECT_FALSE(IsPlaybackFinished(p) && mode == DirectorWrapMode::None);
    p.Tick(0.25);
    EXPECT_TRUE(IsPlaybackFinished(p));
    // Skipped signals stay silent; the one exactly at the end fires.
    EXPECT_EQ(host.Signals(), (std::vector<std::string>{"Start", "End"}));
  }
}

TEST(TimelinePlayback, RetroactiveSignalFiresWhenJumpedOver) {
  RecordingPlaybackHost host;
  TimelinePlayback p(host);
  p.SetDefinition(ParsedTimeline(R"({"duration": 2, "tracks": [{"type": "signal", "name": "S", "markers": [
      {"time": 0.5, "method": "Skipped"}, {"time": 1.0, "method": "Caught", "retroactive": true}]}]})"));
  p.Play();
  p.Tick(0.1);
  // Jumps over the signals at 0.5 and 1.0. Seeking drops ordinary signals, so just the retroactive
  // one is made up for in the next tick.
  p.SetTime(1.5);
  p.Tick(0.1);
  EXPECT_EQ(host.Signals(), std::vector<std::string>{"Caught"});
}

TEST(TimelinePlayback, PauseKeepsTimeAndGraphStopResetsBoth) {
  RecordingPlaybackHost host;
  TimelinePlayback p(host);
  p.SetDefinition(SignalParsedTimeline());
  p.Play();
  p.Tick(0.25);
  p.Tick(0.25);
  p.Pause();
  // A tick while paused must not add its step: the time stays at 0.25, and the first tick after
  // Resume() gives 0.5 with no new start frame.
  p.Tick(0.25);
  EXPECT_DOUBLE_EQ(p.Time(), 0.25);
  EXPECT_TRUE(p.IsGraphValid());
  EXPECT_EQ(p.State(), PlayState::Paused);
  p.Resume();
  p.Tick(0.25);
  EXPECT_DOUBLE_EQ(p.Time(), 0.5);
  p.Stop();
  EXPECT_DOUBLE_EQ(p.Time(), 0);
  EXPECT_FALSE(p.IsGraphValid());
  p.Stop();  // a second stop reports nothing
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "stopped"), 1);
  EXPECT_EQ(host.Signals(), (std::vector<std::string>{"Start", "Half", "HalfB"}));
}

TEST(TimelinePlayback, PlayingAHeldFinishedTimelineAgainStartsOver) {
  RecordingPlaybackHost host;
  TimelinePlayback p(host);
  p.SetDefinition(SignalParsedTimeline());
  p.Play();
  p.Tick(0);
  // The step of 2 s overshoots the 1 s timeline and leaves it finished.
  p.Tick(2);
  ASSERT_TRUE(IsPlaybackFinished(p));
  host.log.clear();
  p.Play();
  // Play() itself rewinds, before any tick. The tick after it is a start frame again, so "Start"
  // fires a second time.
  EXPECT_DOUBLE_EQ(p.Time(), 0);
  p.Tick(0.25);
  EXPECT_EQ(host.Signals(), std::vector<std::string>{"Start"});
}

TEST(TimelinePlayback, ASignalHandlerMayStopThePlayer) {
  RecordingPlaybackHost host;
  TimelinePlayback p(host);
  p.SetDefinition(SignalParsedTimeline());
  host.onMarker = [&](const SignalMarker& m) {
    // Stops the player from inside its own tick. "HalfB" at the same time and "End" later are
    // still due in that tick and must be dropped, so the player has to check its state after each
    // handler.
    if (m.method == "Half") p.Stop();
  };
  p.Play();
  p.Tick(0);
  p.Tick(2);
  EXPECT_EQ(host.Signals(), (std::vector<std::string>{"Start", "Half"}));
  EXPECT_FALSE(p.IsGraphValid());
}

TEST(TimelinePlayback, RebuildKeepsTimeAndStateAndEvaluateFiresNothing) {
  RecordingPlaybackHost host;
  TimelinePlayback p(host);
  p.SetDefinition(SignalParsedTimeline());
  p.RebuildGraph();
  EXPECT_TRUE(p.IsGraphValid());
  EXPECT_EQ(p.State(), PlayState::Paused);
  p.SetTime(0.5);
  // Shows the pose at 0.5, where two signals lie, without firing either of them.
  p.Evaluate();
  // The old graph goes down with finalTeardown false, which lets a host tell a rebuild from a real
  // end. Time and paused state survive, and the rebuild evaluates nothing by itself.
  p.RebuildGraph();
  EXPECT_DOUBLE_EQ(p.Time(), 0.5);
  EXPECT_EQ(host.log, (std::vector<std::string>{"build", "destroy-for-rebuild", "build"}));
  EXPECT_EQ(host.evaluated, std::vector<double>{0.5});
}

TEST(TimelinePlayback, WithoutATimelinePlayDoesNothing) {
  RecordingPlaybackHost host;
  TimelinePlayback p(host);
  // With no definition set there is nothing to build, so neither this call nor the tick may reach
  // the host's graph or stop callbacks.
  p.Play();
  p.Tick(1);
  EXPECT_FALSE(p.IsGraphValid());
  EXPECT_TRUE(host.log.empty());
}

TEST(TimelineDefinition, ParsesTracksClipsAndComputesTheDuration) {
  auto t = ParsedTimeline(R"({"tracks": [
    {"type": "activation", "name": "Sparkle", "postPlayback": "inactive", "clips": [{"start": 0.5, "duration": 1, "displayName": "Shine"}]},
    {"type": "animation", "name": "Slime", "clips": [{"start": 1, "duration": 1.5, "asset": {"clip": "AnimHop", "speed": 2}}]},
    {"type": "audio", "name": "Sound", "clips": [{"start": 0, "duration": 0.5, "asset": {"clip": "se_pop", "volume": 0.5}}]},
    {"type": "signal", "name": "Receiver", "markers": [{"time": 2.75, "method": "DispatchEnd", "intParameter": 3}]}
  ]})");
  // The document gives no duration, so the latest end counts: the clips end at 1.5, 2.5 and 0.5,
  // and the marker at 2.75 lies beyond them all.
  EXPECT_DOUBLE_EQ(t->duration, 2.75);
  ASSERT_EQ(t->tracks.size(), 4u);
  EXPECT_EQ(t->tracks[0].postPlayback, PostPlayback::Inactive);
  EXPECT_EQ(t->tracks[0].clips[0].displayName, "Shine");
  auto* anim = dynamic_cast<AnimationPlayableAsset*>(t->tracks[1].clips[0].asset.get());
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->clipAddress, "AnimHop");
  EXPECT_FLOAT_EQ(anim->speed, 2);
  auto* audio = dynamic_cast<AudioPlayableAsset*>(t->tracks[2].clips[0].asset.get());
  ASSERT_NE(audio, nullptr);
  EXPECT_FLOAT_EQ(audio->volume, 0.5f);
  // The argument is a variant, and intParameter must fill its int alternative; std::get throws if
  // another one is held.
  EXPECT_EQ(std::get<int>(t->tracks[3].markers[0].argument), 3);
  // Compares addresses: the lookup returns a pointer to the track inside the definition, not to a
  // copy, and null for an unknown name.
  EXPECT_EQ(t->FindTrack("Sound"), &t->tracks[2]);
  EXPECT_EQ(t->FindTrack("Nope"), nullptr);
}

struct ActivationShownCase {
  double start, duration, time, timelineDuration;
  bool shown;
};

// A clip is shown from its start up to but not including its end: for start 1 and duration 1,
// times 1 and 1.99 are inside and 2 is not. The last row is the exception, where the clip ends at
// 3 together with the timeline and is still shown at 3.
TEST(TimelineDefinition, ActivationClipRange) {
  const ActivationShownCase cases[] = {
      {1, 1, 0.99, 3, false}, {1, 1, 1, 3, true}, {1, 1, 1.99, 3, true},
      {1, 1, 2, 3, false},    {1, 2, 3, 3, true},  // a clip ending with the timeline stays on the held frame
  };
  for (const ActivationShownCase& c : cases) {
    TimelineClip clip{c.start, c.duration, "", nullptr};
    EXPECT_EQ(IsActivationClipShown(clip, c.time, c.timelineDuration), c.shown) << c.start << "+" << c.duration << " @" << c.time;
  }
}

TEST(TimelineDefinition, BadDocumentsNameTheTimelineAndTrack) {
  // Each row pairs a document that is valid JSON but a wrong timeline with a piece of text that
  // its error message has to contain.
  const char* docs[][2] = {
      {R"({"tracks": [{"type": "video", "name": "V"}]})", "video"},
      {R"({"tracks": [{"type": "signal", "name": "S"}, {"type": "signal", "name": "S"}]})", "same output name"},
      {R"({"tracks": [{"type": "animation", "name": "A", "clips": [{"start": 0, "duration": 1}]}]})", "clip"},
      {R"({"tracks": [{"type": "activation", "name": "A", "markers": [{"time": 0, "method": "M"}]}]})", "only signal"},
      {R"({"tracks": [{"type": "signal", "name": "S", "markers": [{"time": 0}]}]})", "method"},
      {R"({"tracks": [{"type": "signal", "name": "S", "clips": [{"start": 0, "duration": 1}]}]})", "markers, not clips"},
  };
  for (const auto& d : docs) {
    try {
      ParseTimelineDefinition(json::parse(d[0]), "TimelineBroken");
      // Reached just when the parser accepted the broken document. An exception of another type is
      // not caught below and fails the test as well.
      ADD_FAILURE() << d[0];
    } catch (const AnimationContentException& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("TimelineBroken"), std::string::npos) << m;
      EXPECT_NE(m.find(d[1]), std::string::npos) << m;
    }
  }
}

}  // namespace
}  // namespace puddle

namespace puddle {
namespace {

TEST(TimelinePlaybackInput, AbsurdAndInvalidTimesAreHandledSafely) {
  const double times[] = {std::numeric_limits<double>::quiet_NaN(), -5, 1e300, std::numeric_limits<double>::infinity()};
  for (DirectorWrapMode mode : {DirectorWrapMode::Hold, DirectorWrapMode::Loop, DirectorWrapMode::None}) {
    for (double t : times) {
      RecordingPlaybackHost host;
      TimelinePlayback p(host);
      p.SetDefinition(SignalParsedTimeline());
      p.SetWrapMode(mode);
      p.Play();
      p.Tick(0.1);
      p.SetTime(t);
      p.Tick(0.1);
      // A huge step on a 1 s loop stands for about 1e300 passes, so playback cannot walk through
      // them one by one and still return.
      p.Tick(1e300);
      // Written as two comparisons inside EXPECT_TRUE so that a NaN time fails too, since
      // comparing with NaN is false.
      EXPECT_TRUE(p.Time() >= 0 && p.Time() <= 1e9) << t;
      if (mode != DirectorWrapMode::Loop) {
        EXPECT_LE(p.Time(), p.Duration()) << t;
      }
    }
  }
}

TEST(AnimationClipInput, AbsurdTimesFireNothingAndDoNotOverflow) {
  const AnimationClip loop("loop", 1, true, {}, {{0.5f, "E", {}}});
  int fired = 0;
  // Near 1e30 neighbouring doubles lie about 1.4e14 apart, so adding 5 changes nothing and the
  // range is empty. The number of loop passes would not fit a 64-bit integer either.
  loop.ForEachEventBetween(1e30, 1e30 + 5, false, [&](const AnimationEvent&) { ++fired; });
  EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace puddle
