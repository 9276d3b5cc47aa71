/*
 * Checks when the engine calls a component's lifecycle methods, by letting Recorder components
 * write each call to a log and comparing the whole log with an expected list. The table covers
 * activation, enabling, creation during an update and destruction; each scenario runs in a new
 * engine with one scene and steps the frames itself. The separate tests at the end cover delayed
 * calls and an exception thrown from an update, which do not reduce to a list of calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "tests/engine/support/Recorder.hpp"

using namespace puddle;
using puddle::testing::Recorder;
using CallLog = std::vector<std::string>;

namespace {

// Teardown at the end of a case (engine destruction) is not part of the expected log.
struct Case {
  const char* name;
  // Runs while the test's engine is current, and must write only to the log it is given, as that
  // is all the test compares.
  std::function<void(CallLog&)> scenario;
  CallLog expected;
};

class LifecycleOrder : public ::testing::TestWithParam<Case> {};

// The logs are compared as a whole, so an extra or a missing call fails just as a wrong order
// does.
TEST_P(LifecycleOrder, CallsHappenInOrder) {
  CallLog log;  // outlives the engine, whose teardown still reports
  Engine engine;
  engine.CreateScene("Test");
  GetParam().scenario(log);
  EXPECT_EQ(log, GetParam().expected);
}

// Entries that begin with two dashes are markers pushed by the scenario itself; they show which
// calls a step such as SetActive makes at once. Awake and OnEnable come as soon as a component is
// added to an active object, while Start waits for the next frame and runs just before the first
// Update.
const Case kCases[] = {
    {"ActiveObject",
     [](CallLog& log) {
       auto o = SceneObject::Create("A");
       o->AddComponent<Recorder>(&log);
       Engine::Current().StepFrames(2);
     },
     {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "A:Update", "A:LateUpdate"}},
    {"InactiveObjectWakesWhenActivated",
     [](CallLog& log) {
       auto o = SceneObject::CreateInactive("A");
       o->AddComponent<Recorder>(&log);
       Engine::Current().StepFrames(1);
       log.push_back("--activate");
       o->SetActive(true);
       Engine::Current().StepFrames(1);
     },
     {"--activate", "A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"}},
    {"ChildOfInactiveParent",
     [](CallLog& log) {
       auto p = SceneObject::CreateInactive("P");
       // The child is active in its own right but sits below an inactive parent, so it stays
       // asleep until the parent is switched on.
       auto c = SceneObject::Create("C", p);
       c->AddComponent<Recorder>(&log);
       Engine::Current().StepFrames(1);
       log.push_back("--parent on");
       p->SetActive(true);
       log.push_back("--parent off");
       // No frame runs between on and off, so the child is enabled and disabled without ever being
       // started.
       p->SetActive(false);
     },
     {"--parent on", "C:Awake", "C:OnEnable", "--parent off", "C:OnDisable"}},
    {"DisabledComponentNeverStartsUntilEnabled",
     [](CallLog& log) {
       auto o = SceneObject::Create("A");
       auto* r = o->AddComponent<Recorder>(&log);
       // Disabled before the first frame, so Start is still owed. It comes after the second
       // OnEnable, and Awake is not repeated.
       r->SetEnabled(false);
       Engine::Current().StepFrames(1);
       log.push_back("--enable");
       r->SetEnabled(true);
       Engine::Current().StepFrames(1);
     },
     {"A:Awake", "A:OnEnable", "A:OnDisable", "--enable", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"}},
    {"DestroyedDuringOwnUpdateFinishesTheFrame",
     [](CallLog& log) {
       auto o = SceneObject::Create("A");
       auto* r = o->AddComponent<Recorder>(&log);
       // Destroy only marks the object: LateUpdate still runs in this frame, and OnDisable and
       // OnDestroy follow it. The second frame adds nothing.
       r->onUpdate = [](Recorder& self) { Destroy(&self.Owner()); };
       Engine::Current().StepFrames(2);
     },
     {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "A:OnDisable", "A:OnDestroy"}},
    {"ObjectCreatedInUpdateStartsNextFrame",
     [](CallLog& log) {
       auto o = SceneObject::Create("A");
       // A gets no log, so the expected list holds the calls of B alone.
       auto* r = o->AddComponent<Recorder>(nullptr);
       r->onUpdate = [&log](Recorder& self) {
         // Limited to the first update, so just one B is made. B wakes at once in frame 1 but
         // starts in frame 2, which is why only one Update is logged over two frames.
         if (self.updates == 1) SceneObject::Create("B")->AddComponent<Recorder>(&log);
       };
       Engine::Current().StepFrames(2);
     },
     {"B:Awake", "B:OnEnable", "B:Start", "B:Update", "B:LateUpdate"}},
    {"NeverActivatedObjectIsNotTold",
     [](CallLog& log) {
       auto o = SceneObject::CreateInactive("A");
       o->AddComponent<Recorder>(&log);
       // The object never woke, so it gets neither OnDisable nor OnDestroy.
       Destroy(o);
       Engine::Current().StepFrames(1);
     },
     {}},
    {"DestroyingParentTellsChildren",
     [](CallLog& log) {
       auto p = SceneObject::Create("P");
       p->AddComponent<Recorder>(&log);
       SceneObject::Create("C", p)->AddComponent<Recorder>(&log);
       // Drops the Awake and OnEnable calls made while adding the components, so the list begins
       // with Start. The frame after Destroy still runs in full, and each phase reaches the parent
       // before the child.
       log.clear();
       Destroy(p);
       Engine::Current().StepFrames(1);
     },
     {"P:Start", "C:Start", "P:Update", "C:Update", "P:LateUpdate", "C:LateUpdate", "P:OnDisable", "C:OnDisable", "P:OnDestroy",
      "C:OnDestroy"}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Table, LifecycleOrder, ::testing::ValuesIn(kCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace

// Invoke without a delay does not run inside the call; it runs during the next step, so the frame
// count it sees is one higher than when it was asked for.
TEST(Lifecycle, ZeroDelayInvokeRunsInALaterFrame) {
  Engine engine;
  engine.CreateScene("Test");
  auto o = SceneObject::Create("A");
  auto* r = o->AddComponent<Recorder>();
  // Starts at -1, which no frame count equals here, so a call that never ran cannot pass.
  long long ranIn = -1;
  engine.Step(1 / 60.f);
  r->Invoke([&] { ranIn = Time::FrameCount(); });
  long long askedIn = Time::FrameCount();
  engine.Step(1 / 60.f);
  EXPECT_EQ(ranIn, askedIn + 1);
}

TEST(Lifecycle, InvokeIsDroppedWhenTheComponentDies) {
  Engine engine;
  engine.CreateScene("Test");
  auto o = SceneObject::Create("A");
  bool ran = false;
  o->AddComponent<Recorder>()->Invoke([&] { ran = true; }, 0.5f);
  // Destroyed while the call is still pending and before any frame has run.
  Destroy(o);
  engine.StepFrames(60);
  EXPECT_FALSE(ran);
}

TEST(Lifecycle, AnExceptionInUpdateIsLoggedAndOthersStillRun) {
  Engine engine;
  engine.CreateScene("Test");
  auto* bad = SceneObject::Create("Bad")->AddComponent<Recorder>();
  bad->onUpdate = [](Recorder&) { throw InvalidOperationException("boom"); };
  auto* good = SceneObject::Create("Good")->AddComponent<Recorder>();
  std::vector<std::string> lines;
  // The sink refers to the local list, so it is reset before the assertions, where a failed ASSERT
  // would leave the test early and let the list go.
  puddle::Log::SetSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
  engine.StepFrames(2);
  puddle::Log::ResetSink();
  EXPECT_EQ(good->updates, 2);
  // One line for each of the two frames: a component that throws is not switched off but updated
  // again in the next frame.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("boom"), std::string::npos);
  // The line names the object as well as the error, so the failing component can be found from the
  // log.
  EXPECT_NE(lines[0].find("Bad"), std::string::npos);
}
