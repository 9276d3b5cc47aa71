/*
 * Drives a state machine frame by frame and checks which states it enters and leaves, in which
 * order it reports this, and when triggers are used up. A small controller is parsed from JSON and
 * given clips by hand, so no catalog is needed. Tests set parameters, advance time through Frames,
 * then compare the recorder's log or the current state. The first Update only enters the default
 * state, so nearly every test begins with one such frame. A second, parameterised group feeds the
 * parser broken documents and checks the error text.
 */
#include "engine/anim/StateMachine.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationErrors.hpp"
#include "engine/core/Log.hpp"

namespace puddle {
namespace {

using nlohmann::json;

// Records what the state machine reports, as short strings: "enter:Idle@0", "exit:Tap@1".
class StateMachineRecorder : public StateMachineListener {
 public:
  std::vector<std::string> log;
  // Kept apart from the log, so that tests can compare the exact order of enters, exits and events
  // without per-frame entries in between.
  std::vector<std::pair<std::string, double>> updates;
  void OnStateEnter(const AnimatorStateInfo& s) override { log.push_back("enter:" + std::string(s.name)); }
  void OnStateExit(const AnimatorStateInfo& s) override { log.push_back("exit:" + std::string(s.name)); }
  void OnStateUpdate(const AnimatorStateInfo& s) override { updates.emplace_back(s.name, s.normalizedTime); }
  void OnStateMachineExit(int layer) override { log.push_back("machine-exit:" + std::to_string(layer)); }
  // The machine reports only the span of time that passed; the recorder looks up the events in it.
  // includeFrom decides whether an event exactly at the start of the span counts.
  void OnClipAdvanced(int, const AnimationClip& clip, double from, double to, bool includeFrom) override {
    clip.ForEachEventBetween(from, to, includeFrom, [&](const AnimationEvent& e) { log.push_back("event:" + e.function); });
  }
};

// Has no curves, because these tests look at timing and events, not at poses.
std::shared_ptr<AnimationClip> TestClip(float length, bool loop, std::vector<AnimationEvent> events = {}) {
  return std::make_shared<AnimationClip>("clip", length, loop, std::vector<ClipCurve>{}, std::move(events));
}

// A slime-like controller: Idle (looping) → Liquid on a trigger; Liquid (1 s, end event) back to Idle
// on "Back"; Tap state leaves the machine at its end; "Stop" from any state.
std::shared_ptr<ControllerDefinition> SlimeTestController() {
  // The second argument to the parser is the controller's name, which the warning test looks for
  // in the log. "Back" has an exit time of 1.0, so it can leave NormalToLiquid only once the clip
  // is through, while "Stop" has none and can interrupt at once.
  auto def = std::make_shared<ControllerDefinition>(ParseControllerDefinition(json::parse(R"({
    "parameters": [{"name": "NormalToLiquid", "type": "trigger"}, {"name": "Back", "type": "trigger"},
                   {"name": "Stop", "type": "trigger"}, {"name": "Tap", "type": "trigger"},
                   {"name": "Happy", "type": "bool"}, {"name": "Unused", "type": "trigger"}],
    "layers": [{
      "name": "Base", "defaultState": "Idle",
      "states": [
        {"name": "Idle", "clip": "idle", "transitions": [
          {"to": "NormalToLiquid", "conditions": [{"parameter": "NormalToLiquid"}]},
          {"to": "Tap", "conditions": [{"parameter": "Tap"}]},
          {"to": "Cheer", "conditions": [{"parameter": "Happy", "value": true}], "exitTime": 0.5}]},
        {"name": "NormalToLiquid", "clip": "liquid", "transitions": [
          {"to": "Idle", "conditions": [{"parameter": "Back"}], "exitTime": 1.0}]},
        {"name": "Tap", "clip": "tap", "transitions": [{"exit": true, "exitTime": 1.0}]},
        {"name": "Cheer", "clip": "idle", "speed": 2, "transitions": [{"to": "Idle", "exitTime": 1.0}]},
        {"name": "Stop"}
      ],
      "anyStateTransitions": [{"to": "Stop", "conditions": [{"parameter": "Stop"}], "canTransitionToSelf": false}]
    }]
  })"),
                                                                              "SlimeTest"));
  // Parsing yields only clip addresses, so the clips are attached here. The state "Stop" names no
  // clip and stays without one.
  for (auto& s : def->layers[0].states) {
    if (s.clipAddress == "idle") s.clip = TestClip(1, true);
    // The event sits exactly at the clip's end, the case where it could be missed or fire twice.
    if (s.clipAddress == "liquid") s.clip = TestClip(1, false, {{1.0f, "DispatchFromBaseEnd", 1}});
    if (s.clipAddress == "tap") s.clip = TestClip(0.5f, false);
  }
  return def;
}

class StateMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink is global and captures this fixture, so TearDown must reset it before the fixture
    // is destroyed. The machine member is built before SetUp runs, so warnings holds only what is
    // logged afterwards.
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
  }
  void TearDown() override { Log::ResetSink(); }
  // The default step of 0.25 is exact in binary, so sums such as 0.5 and 1.0 land precisely on the
  // exit times the tests use.
  void Frames(int n, double dt = 0.25) {
    for (int i = 0; i < n; ++i) machine.Update(dt, rec);
  }
  std::string Current() const { return std::string(machine.CurrentStateInfo(0).name); }

  StateMachine machine{SlimeTestController()};
  StateMachineRecorder rec;
  std::vector<std::string> warnings;
};

TEST_F(StateMachineTest, EntersTheDefaultStateOnTheFirstUpdate) {
  EXPECT_EQ(Current(), "");
  Frames(1);
  EXPECT_EQ(Current(), "Idle");
  EXPECT_EQ(rec.log, std::vector<std::string>{"enter:Idle"});
  EXPECT_DOUBLE_EQ(machine.CurrentStateInfo(0).normalizedTime, 0);  // the entry frame does not advance
}

TEST_F(StateMachineTest, TriggerIsConsumedByTheTransitionItFires) {
  Frames(1);
  machine.SetTrigger("NormalToLiquid");
  // Setting a trigger changes nothing until the next Update looks at the transitions.
  EXPECT_TRUE(machine.IsTriggerSet("NormalToLiquid"));
  Frames(1);
  EXPECT_EQ(Current(), "NormalToLiquid");
  EXPECT_FALSE(machine.IsTriggerSet("NormalToLiquid"));
}

TEST_F(StateMachineTest, TriggerNoTransitionUsesStaysSetUntilConsumedOrReset) {
  Frames(1);
  machine.SetTrigger("Back");  // nothing leaves Idle on "Back"
  Frames(5);
  EXPECT_TRUE(machine.IsTriggerSet("Back"));
  machine.SetTrigger("NormalToLiquid");
  Frames(1);
  EXPECT_EQ(Current(), "NormalToLiquid");
  // The stale "Back" is still set and fires as soon as the exit time allows it.
  Frames(3);
  // The entry frame left the state at 0, so three frames bring it to 0.75, short of the exit time
  // 1.0. The fourth reaches it.
  EXPECT_EQ(Current(), "NormalToLiquid");
  Frames(1);
  EXPECT_EQ(Current(), "Idle");
  EXPECT_FALSE(machine.IsTriggerSet("Back"));

  machine.SetTrigger("NormalToLiquid");
  // Set and reset between two updates, so no transition ever sees the trigger.
  machine.ResetTrigger("NormalToLiquid");
  Frames(3);
  EXPECT_EQ(Current(), "Idle");
}

TEST_F(StateMachineTest, ExitTimeWaitsForTheNormalizedTime) {
  Frames(1);
  machine.SetTrigger("NormalToLiquid");
  Frames(1);
  machine.SetTrigger("Back");
  Frames(3);  // 0.75 of the clip
  EXPECT_EQ(Current(), "NormalToLiquid");
  Frames(1);  // reaches 1.0
  EXPECT_EQ(Current(), "Idle");
}

TEST_F(StateMachineTest, BoolWithExitTimeBelowOneFiresWhenALoopCrossesIt) {
  Frames(1);
  Frames(3);  // Idle at 0.75: already past 0.5 in this pass
  machine.SetBool("Happy", true);
  // A plain comparison of 1.25 with 0.5 would leave Idle here. The exit time must be crossed
  // during a frame in which the condition holds, and the pass that crossed 0.5 did so before Happy
  // was set.
  Frames(2);  // 1.25: the crossing of 0.5 is in the next pass
  EXPECT_EQ(Current(), "Idle");
  Frames(1);  // 1.5 crosses 1 + 0.5
  EXPECT_EQ(Current(), "Cheer");
  EXPECT_TRUE(machine.GetBool("Happy"));  // bools are not consumed
}

TEST_F(StateMachineTest, ExitTransitionReportsTheMachineExitThenStartsOver) {
  Frames(1);
  machine.SetTrigger("Tap");
  Frames(1);
  rec.log.clear();
  // The first frame reaches half of the 0.5 s clip and the second its end. That same update
  // reports both exits and enters the default state, with no empty frame between.
  Frames(2);  // 0.5 s = the tap clip's length
  EXPECT_EQ(rec.log, (std::vector<std::string>{"exit:Tap", "machine-exit:0", "enter:Idle"}));
}

TEST_F(StateMachineTest, InterruptedStateStillReportsItsExitBeforeTheNextEnters) {
  Frames(1);
  machine.SetTrigger("NormalToLiquid");
  Frames(1);
  Frames(2);  // half way
  rec.log.clear();
  // The transition on "Stop" has no exit time, so it fires with the clip at 0.5.
  machine.SetTrigger("Stop");
  Frames(1);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"exit:NormalToLiquid", "enter:Stop"}));
  EXPECT_EQ(Current(), "Stop");
}

TEST_F(StateMachineTest, AnyStateTransitionCanRefuseItsOwnState) {
  Frames(1);
  machine.SetTrigger("Stop");
  Frames(1);
  rec.log.clear();
  machine.SetTrigger("Stop");
  Frames(1);
  EXPECT_TRUE(rec.log.empty());
  // The refused transition did not fire, so it did not consume the trigger either.
  EXPECT_TRUE(machine.IsTriggerSet("Stop"));
}

TEST_F(StateMachineTest, LoopingStateNormalizedTimeKeepsGrowing) {
  Frames(1);
  Frames(10);
  // Ten frames of 0.25 on a 1 s clip give 2.5: two full passes and a half. The normalized time
  // keeps the passes, while the clip time wraps to 0.5.
  EXPECT_NEAR(machine.CurrentStateInfo(0).normalizedTime, 2.5, 1e-9);
  EXPECT_NEAR(machine.CurrentClipTime(0), 0.5, 1e-5);
  EXPECT_TRUE(machine.CurrentStateInfo(0).loop);
}

TEST_F(StateMachineTest, EndEventFiresOnceAndBeforeTheStateIsLeft) {
  Frames(1);
  machine.SetTrigger("NormalToLiquid");
  // Both triggers are set before the same update. The first is consumed on the way into
  // NormalToLiquid, while "Back" stays set and waits there for its exit time.
  machine.SetTrigger("Back");
  Frames(1);
  rec.log.clear();
  // The step runs from 0 to 3 on a 1 s clip, so the event time and the exit time are both crossed
  // within one update. Events must be reported before the transition is taken, or the event would
  // be lost or come after the exit.
  Frames(1, 3.0);  // one long frame runs past the end
  Frames(3);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"event:DispatchFromBaseEnd", "exit:NormalToLiquid", "enter:Idle"}));
}

TEST_F(StateMachineTest, PlaySwitchesAtTheNextUpdateAtTheGivenTime) {
  Frames(1);
  machine.Play("NormalToLiquid", 0, 0.5f);
  // Play only stores the request, so the current state is unchanged until Update runs.
  EXPECT_EQ(Current(), "Idle");
  rec.log.clear();
  Frames(1);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"exit:Idle", "enter:NormalToLiquid"}));
  // Still 0.5 and not 0.75, since the frame that enters a state does not advance it.
  EXPECT_NEAR(machine.CurrentStateInfo(0).normalizedTime, 0.5, 1e-9);
  EXPECT_NEAR(machine.CurrentClipTime(0), 0.5, 1e-6);
}

TEST_F(StateMachineTest, StateUpdatesReportTheNormalizedTime) {
  Frames(1);
  machine.SetTrigger("NormalToLiquid");
  Frames(1);
  // Drops the updates from the frames above, so that the last entry belongs to the five frames
  // below: 5 × 0.25 = 1.25.
  rec.updates.clear();
  Frames(5);
  ASSERT_FALSE(rec.updates.empty());
  EXPECT_EQ(rec.updates.back().first, "NormalToLiquid");
  EXPECT_NEAR(rec.updates.back().second, 1.25, 1e-9);  // a one-shot also counts on past its end
  EXPECT_NEAR(machine.CurrentClipTime(0), 1.0, 1e-6);  // but holds its last pose
}

TEST_F(StateMachineTest, UnknownNamesWarnOnceAndChangeNothing) {
  Frames(1);
  machine.SetTrigger("Jump");
  machine.SetTrigger("Jump");
  machine.SetBool("Tap", true);  // a trigger, not a bool
  machine.Play("Nowhere");
  Frames(1);
  EXPECT_EQ(Current(), "Idle");
  // Four bad calls give three warnings, because the second "Jump" repeats the first. The order is
  // "Jump", then "Tap" used as a bool, then "Nowhere".
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("Jump"), std::string::npos);
  EXPECT_NE(warnings[0].find("SlimeTest"), std::string::npos);
  EXPECT_NE(warnings[2].find("Nowhere"), std::string::npos);
}

struct BadControllerCase {
  const char* label;
  const char* doc;
  // Part of the message that must appear. Names are looked for with their quotes, since a bare B
  // would already match inside "AnimBrokenController".
  const char* mentions;
};

class BadControllerCaseDocument : public ::testing::TestWithParam<BadControllerCase> {};

TEST_P(BadControllerCaseDocument, IsAContentErrorNamingTheEntry) {
  const BadControllerCase& c = GetParam();
  try {
    ParseControllerDefinition(json::parse(c.doc), "AnimBrokenController");
    // Reached only if the parser accepts the document. Another type of exception is not caught
    // here and fails the test through the framework.
    FAIL() << c.label;
  } catch (const AnimationContentException& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("AnimBrokenController"), std::string::npos) << message;
    EXPECT_NE(message.find(c.mentions), std::string::npos) << c.label << ": " << message;
  }
}

// The documents are kept minimal so that one mistake stands out in each. In the one that would
// fire every frame, the transition has neither a condition nor an exit time, so nothing would ever
// hold it back.
INSTANTIATE_TEST_SUITE_P(
    Table, BadControllerCaseDocument,
    ::testing::Values(
        BadControllerCase{"no layers", R"({"layers": []})", "layers"},
        BadControllerCase{
            "unknown destination",
            R"({"parameters":[{"name":"T","type":"trigger"}],"layers":[{"states":[{"name":"A","transitions":[{"to":"B","conditions":[{"parameter":"T"}]}]}]}]})",
            "\"B\""},
        BadControllerCase{
            "unknown parameter",
            R"({"layers":[{"states":[{"name":"A","transitions":[{"to":"A","conditions":[{"parameter":"Go"}]}]}]}]})", "\"Go\""},
        BadControllerCase{
            "bool condition without value",
            R"({"parameters":[{"name":"B","type":"bool"}],"layers":[{"states":[{"name":"A","transitions":[{"to":"A","conditions":[{"parameter":"B"}]}]}]}]})",
            "value"},
        BadControllerCase{"transition that would fire every frame",
                          R"({"layers":[{"states":[{"name":"A","transitions":[{"to":"A"}]}]}]})", "condition or an exit time"},
        BadControllerCase{"duplicate state", R"({"layers":[{"states":[{"name":"A"},{"name":"A"}]}]})", "twice"},
        BadControllerCase{"missing default", R"({"layers":[{"defaultState":"Z","states":[{"name":"A"}]}]})", "\"Z\""},
        BadControllerCase{"unknown parameter type",
                          R"({"parameters":[{"name":"F","type":"float"}],"layers":[{"states":[{"name":"A"}]}]})", "float"}));

}  // namespace
}  // namespace puddle
