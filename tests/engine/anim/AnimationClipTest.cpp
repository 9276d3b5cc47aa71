#include "engine/anim/AnimationClip.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationErrors.hpp"

namespace puddle {
namespace {

using nlohmann::json;

// Names events by their place in the times argument, not by time. Times {0.6, 0.2, 0.4} become E0,
// E1 and E2, so the expected firing order is E1, E2, E0, which shows that the clip sorts them.
AnimationClip ClipWithTestEvents(float length, bool loop, std::vector<float> times) {
  std::vector<AnimationEvent> events;
  for (size_t i = 0; i < times.size(); ++i) events.push_back({times[i], "E" + std::to_string(i), {}});
  return AnimationClip("test", length, loop, {}, std::move(events));
}

std::vector<std::string> FiredBetween(const AnimationClip& clip, double from, double to, bool includeFrom) {
  std::vector<std::string> out;
  clip.ForEachEventBetween(from, to, includeFrom, [&](const AnimationEvent& e) { out.push_back(e.function); });
  return out;
}

// Plays a clip in steps the way a player does (first step includes its start) and gathers events.
std::vector<std::string> PlayClipInSteps(const AnimationClip& clip, std::vector<double> steps) {
  std::vector<std::string> out;
  double t = 0;
  // An empty window that includes its start catches an event at time 0. The windows below leave
  // out their start, so without this call such an event would be missed on the first pass.
  clip.ForEachEventBetween(0, 0, true, [&](const AnimationEvent& e) { out.push_back(e.function); });
  for (double dt : steps) {
    // The window excludes t and includes t + dt. Neighbouring windows therefore share no instant,
    // and an event on a frame boundary fires in the frame that ends there.
    clip.ForEachEventBetween(t, t + dt, false, [&](const AnimationEvent& e) { out.push_back(e.function); });
    // Time keeps growing past the clip's length, with no wrap or clamp here. Looping and stopping
    // at the end are left to the clip.
    t += dt;
  }
  return out;
}

TEST(AnimationClip, ParsesCurvesEventsAndDefaults) {
  // No length is given, so it has to come from the content. The keys cover both spellings, the
  // [time, value] pair and the object, and the events are listed out of time order on purpose.
  const json doc = json::parse(R"({
    "loop": true,
    "curves": [
      {"path": "body", "component": "Transform", "property": "localScale.y", "interpolation": "smooth",
       "keys": [[0, 1], {"time": 0.5, "value": 1.3, "interpolation": "constant"}, [1, 1]]},
      {"component": "SpriteRenderer", "property": "sprite", "keys": [[0, "slime/base"], [0.5, null]]}
    ],
    "events": [{"time": 1.0, "function": "DispatchFromBaseEnd", "intParameter": 2},
               {"time": 0.25, "function": "Say", "stringParameter": "hi"}]
  })");
  const AnimationClip clip = ParseAnimationClip(doc, "AnimTest");
  EXPECT_EQ(clip.Name(), "AnimTest");
  EXPECT_FLOAT_EQ(clip.Length(), 1.0f);  // the latest key or event
  EXPECT_TRUE(clip.Loop());
  ASSERT_EQ(clip.Curves().size(), 2u);
  EXPECT_EQ(clip.Curves()[0].target, (CurveTarget{"body", "Transform", "localScale.y"}));
  // Key 0 has no interpolation of its own and takes the curve's "smooth"; key 1 overrides it with
  // "constant".
  EXPECT_EQ(clip.Curves()[0].floats.Keys()[0].interpolation, Interpolation::Smooth);
  EXPECT_EQ(clip.Curves()[0].floats.Keys()[1].interpolation, Interpolation::Constant);
  EXPECT_TRUE(clip.Curves()[1].isReference);
  // 0.7 lies past the last key, so the null key at 0.5 is the one in force.
  EXPECT_EQ(*clip.Curves()[1].references.Evaluate(0.7f), "");
  ASSERT_EQ(clip.Events().size(), 2u);
  EXPECT_EQ(clip.Events()[0].function, "Say");  // sorted by time
  EXPECT_EQ(std::get<std::string>(clip.Events()[0].argument), "hi");
  // std::get throws if the variant holds another type, so this checks that intParameter stayed an
  // int as well as its value.
  EXPECT_EQ(std::get<int>(clip.Events()[1].argument), 2);
}

struct BadClipCase {
  const char* label;
  const char* doc;
  // A fragment the error message must contain, so that a document refused for the wrong reason
  // still fails.
  const char* mentions;
};

class BadClipDocument : public ::testing::TestWithParam<BadClipCase> {};

TEST_P(BadClipDocument, IsAContentErrorNamingTheClip) {
  const BadClipCase& c = GetParam();
  try {
    ParseAnimationClip(json::parse(c.doc), "AnimBroken");
    FAIL() << c.label << ": no error";
  } catch (const AnimationContentException& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("AnimBroken"), std::string::npos) << message;
    EXPECT_NE(message.find(c.mentions), std::string::npos) << c.label << ": " << message;
  }
}

// The rows are well-formed JSON, so the refusal comes from the clip rules. The row with the late
// event states a length of 1; without it the length would follow the event to 2 and nothing would
// be wrong.
INSTANTIATE_TEST_SUITE_P(
    Table, BadClipDocument,
    ::testing::Values(
        BadClipCase{"not an object", "[1,2]", "JSON object"},
        BadClipCase{"curve without property", R"({"curves":[{"component":"Transform","keys":[[0,1]]}]})", "property"},
        BadClipCase{"curve without keys", R"({"curves":[{"component":"T","property":"p","keys":[]}]})", "keys"},
        BadClipCase{"unknown interpolation",
                    R"({"curves":[{"component":"T","property":"p","interpolation":"wobbly","keys":[[0,1]]}]})", "wobbly"},
        BadClipCase{"mixed keys", R"({"curves":[{"component":"T","property":"p","keys":[[0,1],[1,"a"]]}]})", "mixes"},
        BadClipCase{"negative time", R"({"curves":[{"component":"T","property":"p","keys":[[-1,1]]}]})", "negative"},
        BadClipCase{"event after the end", R"({"length":1,"events":[{"time":2,"function":"F"}]})", "after the clip"},
        BadClipCase{"event with two arguments", R"({"events":[{"time":0,"function":"F","intParameter":1,"floatParameter":2}]})",
                    "at most one"},
        BadClipCase{"event without function", R"({"events":[{"time":0}]})", "function"},
        BadClipCase{"loop not a bool", R"({"loop":"yes"})", "loop"}));

struct ClipEventWindowCase {
  const char* label;
  float length;
  bool loop;
  // Given in naming order, which need not be time order.
  std::vector<float> events;
  std::vector<double> steps;  // frame lengths
  std::vector<std::string> expected;
};

class EventWindows : public ::testing::TestWithParam<ClipEventWindowCase> {};

TEST_P(EventWindows, FireInTimeOrderOncePerPass) {
  const ClipEventWindowCase& c = GetParam();
  EXPECT_EQ(PlayClipInSteps(ClipWithTestEvents(c.length, c.loop, c.events), c.steps), c.expected) << c.label;
}

// Halves and quarters are exact in binary, so the boundary cases land precisely on the event. For
// the one-shot with its event at 1, four steps of 0.5 give windows ending at 0.5, 1, 1.5 and 2,
// and just the second contains it. In the last row the opening call gives E0, then the window up
// to 1.5 crosses the seam at 1, where E1 ends the first pass before E0 starts the second.
INSTANTIATE_TEST_SUITE_P(
    Table, EventWindows,
    ::testing::Values(
        ClipEventWindowCase{"event at 0 fires on the first evaluation", 1, false, {0}, {0.1}, {"E0"}},
        ClipEventWindowCase{"end event of a one-shot fires exactly once", 1, false, {1}, {0.5, 0.5, 0.5, 0.5}, {"E0"}},
        ClipEventWindowCase{"end event passed by a long frame fires once", 1, false, {1}, {5, 5}, {"E0"}},
        ClipEventWindowCase{
            "a long frame fires all it spans, in order", 1, false, {0.6f, 0.2f, 0.4f}, {0.05, 2}, {"E1", "E2", "E0"}},
        ClipEventWindowCase{"event on a frame boundary fires in that frame, not the next", 1, false, {0.5f}, {0.5, 0.25}, {"E0"}},
        ClipEventWindowCase{"loop fires every pass", 1, true, {0.5f}, {0.75, 1.0, 1.0}, {"E0", "E0", "E0"}},
        ClipEventWindowCase{"loop: one frame spanning three passes fires thrice", 1, true, {0.5f}, {3.2}, {"E0", "E0", "E0"}},
        ClipEventWindowCase{"loop: events at both ends are separate", 1, true, {0, 1}, {1.5}, {"E0", "E1", "E0"}}));

TEST(AnimationClip, IncludeFromTakesEventsExactlyAtTheStart) {
  const AnimationClip clip = ClipWithTestEvents(1, false, {0.5f});
  EXPECT_EQ(FiredBetween(clip, 0.5, 0.5, true), std::vector<std::string>{"E0"});
  EXPECT_TRUE(FiredBetween(clip, 0.5, 0.7, false).empty());
}

// Time 5 in a clip of length 2 holds at 2 when played once and wraps to 5 - 2 * 2 = 1 when
// looping. A negative time gives 0 even in a loop, rather than counting back from the end.
TEST(AnimationClip, SampleTimeWrapsOrHolds) {
  const AnimationClip once("a", 2, false, {}, {});
  const AnimationClip loop("b", 2, true, {}, {});
  EXPECT_FLOAT_EQ(once.SampleTime(5), 2);
  EXPECT_FLOAT_EQ(loop.SampleTime(5), 1);
  EXPECT_FLOAT_EQ(loop.SampleTime(-1), 0);
}

}  // namespace
}  // namespace puddle
