// When an animator's running state machine goes (its controller set to none, replaced, or started
// over), every layer's current state reports its exit once, before the next controller enters.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "tests/engine/anim/AnimTestSupport.hpp"

namespace puddle::animtest::stateexit {

// Writes "enter 0 Idle", "exit 1 Blink (0.50)" and so on: layer, state and, for exits, the time.
class StateLog final : public StateMachineBehaviour {
 public:
  std::vector<std::string> lines;
  std::function<void(Animator&, const AnimatorStateInfo&)> onExit;

  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override {
    lines.push_back("enter " + std::to_string(layer) + " " + s.name);
  }
  void OnStateExit(Animator& animator, const AnimatorStateInfo& s, int layer) override {
    char time[16];
    std::snprintf(time, sizeof time, "%.2f", s.normalizedTime);
    lines.push_back("exit " + std::to_string(layer) + " " + s.name + " (" + time + ")");
    if (onExit) onExit(animator, s);
  }
};

using Lines = std::vector<std::string>;

// A slime with a body that changes shape on layer 0 and blinks on layer 1; a second controller waves.
class AnimatorStateExitTest : public SceneTest {
 protected:
  AnimatorStateExitTest() {
    assets.Clip("squash", R"({"length": 1, "curves": [
      {"path": "Body", "component": "Transform", "property": "localScale.y", "keys": [[0, 1], [1, 0.5]]}],
      "events": [{"time": 0.5, "function": "DispatchWeight", "floatParameter": 0.5}]})");
    shapes = assets.Controller("Shapes", R"({
      "parameters": [{"name": "Squash", "type": "trigger"}],
      "layers": [
        {"name": "Base", "defaultState": "Idle", "behaviours": ["puddle.StateMachineEventReporter"],
         "states": [{"name": "Idle", "transitions": [{"to": "Squash", "conditions": [{"parameter": "Squash"}]}]},
                    {"name": "Squash", "clip": "squash"}]},
        {"name": "Face", "defaultState": "Blink", "states": [{"name": "Blink", "loop": true}]}]})");
    wave = assets.Controller("Wave", R"({"layers": [{"name": "Base", "defaultState": "Wave", "states": [{"name": "Wave"}]}]})");
    slime = SceneObject::Create("Slime");
    body = SceneObject::Create("Body", slime);
    receiver = slime->AddComponent<Receiver>();
    animator = slime->AddComponent<Animator>();
    animator->SetController(shapes);
    animator->AddBehaviour(log);
    reporter = animator->GetBehaviour<StateMachineEventReporter>();
    reporter->OnStateExitAsObservable().Subscribe([this](const AnimatorStateInfo& s) { reported.push_back(s.name); });
  }

  // Idle, then a quarter into Squash on layer 0 (Blink all along on layer 1).
  void QuarterIntoSquash() {
    Frames(1);
    animator->SetTrigger("Squash");
    Frames(2);
    ASSERT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Squash");
    ASSERT_DOUBLE_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25);
    log->lines.clear();
    reported.clear();
  }

  float BodyScaleY() const { return body->LocalScale().y; }

  Ref<AnimatorController> shapes, wave;
  Ref<SceneObject> slime, body;
  Ref<Receiver> receiver;
  Ref<Animator> animator;
  std::shared_ptr<StateLog> log = std::make_shared<StateLog>();
  StateMachineEventReporter* reporter = nullptr;
  std::vector<std::string> reported;  // the listed reporter's exit stream
};

TEST_F(AnimatorStateExitTest, EveryWayTheMachineGoesReportsEachLayersExitOnceBeforeTheNextEntry) {
  struct Case {
    const char* how;
    std::function<void()> act;
    Lines heard;         // by the code behaviour, over the act and the frame after it
    bool reporterHeard;  // the reporter listed on layer 0 of the going controller
  };
  const Lines bothLeft = {"exit 0 Squash (0.25)", "exit 1 Blink (0.50)"};
  auto then = [](Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Case> cases = {
      {"set to none (twice)",
       [this] {
         animator->SetController(nullptr);
         animator->SetController(nullptr);
       },
       bothLeft, true},
      {"replaced by another controller", [this] { animator->SetController(wave); }, then(bothLeft, {"enter 0 Wave"}), true},
      {"set to the same controller again", [this] { animator->SetController(shapes); },
       then(bothLeft, {"enter 0 Idle", "enter 1 Blink"}), true},
      {"disabled and enabled again",
       [this] {
         animator->SetEnabled(false);
         Frames(2);
         EXPECT_TRUE(log->lines.empty());  // a pause is not an end
         animator->SetEnabled(true);
       },
       then(bothLeft, {"enter 0 Idle", "enter 1 Blink"}), true},
      {"hidden and shown again",
       [this] {
         slime->SetActive(false);
         Frames(2);
         slime->SetActive(true);
       },
       then(bothLeft, {"enter 0 Idle", "enter 1 Blink"}), true},
      {"hidden and shown again, keeping its state",
       [this] {
         animator->SetKeepStateOnDisable(true);
         slime->SetActive(false);
         Frames(2);
         slime->SetActive(true);
       },
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    animator->SetKeepStateOnDisable(false);
    animator->SetController(shapes);
    QuarterIntoSquash();
    c.act();
    Frames(1);
    EXPECT_EQ(log->lines, c.heard);
    EXPECT_EQ(reported, c.reporterHeard ? Lines{"Squash"} : Lines{});
  }
}

TEST_F(AnimatorStateExitTest, DetachingKeepsThePoseAndSaysNothingMore) {
  QuarterIntoSquash();
  const float pose = BodyScaleY();
  animator->SetController(nullptr);
  Frames(4);
  EXPECT_FLOAT_EQ(BodyScaleY(), pose);
  EXPECT_EQ(log->lines, (Lines{"exit 0 Squash (0.25)", "exit 1 Blink (0.50)"}));
  EXPECT_TRUE(receiver->calls.empty());  // the squash's event at its half never came
}

TEST_F(AnimatorStateExitTest, AMachineThatNeverRanHasNoStatesToLeave) {
  animator->SetController(nullptr);
  animator->SetController(shapes);
  animator->SetController(wave);
  EXPECT_TRUE(log->lines.empty());
  Frames(1);
  EXPECT_EQ(log->lines, (Lines{"enter 0 Wave"}));
}

TEST_F(AnimatorStateExitTest, ABehaviourThatSetsAControllerWhileHearingTheExitHasTheLastWord) {
  QuarterIntoSquash();
  log->onExit = [this](Animator& a, const AnimatorStateInfo& s) {
    if (s.name == "Squash") a.SetController(wave);
  };
  animator->SetController(nullptr);
  EXPECT_EQ(animator->Controller(), wave);
  EXPECT_TRUE(animator->HasController());
  Frames(1);
  EXPECT_EQ(log->lines, (Lines{"exit 0 Squash (0.25)", "exit 1 Blink (0.50)", "enter 0 Wave"}));
}

TEST_F(AnimatorStateExitTest, ADetachWhileTheMachineUpdatesEndsItThereAndThen) {
  // Detached as Squash begins: both layers leave once, and the rest of that update stays unheard
  // (no Blink update, no clip events, no further states).
  Frames(1);
  std::vector<std::string> updates;
  reporter->OnStateEnterAsObservable().Subscribe([this](const AnimatorStateInfo& s) {
    if (s.name == "Squash") animator->SetController(nullptr);
  });
  reporter->OnStateUpdateAsObservable().Subscribe([&](const AnimatorStateInfo& s) { updates.push_back(s.name); });
  log->lines.clear();
  animator->SetTrigger("Squash");
  Frames(4);
  EXPECT_FALSE(animator->HasController());
  EXPECT_EQ(log->lines, (Lines{"exit 0 Idle (0.25)", "enter 0 Squash", "exit 0 Squash (0.00)", "exit 1 Blink (0.00)"}));
  EXPECT_EQ(updates, (Lines{"Idle"}));
  EXPECT_TRUE(receiver->calls.empty());
}

}  // namespace puddle::animtest::stateexit
