/*
 * Tests automation scripts from the outside, mostly by running the whole application headless on a
 * small content folder in a temporary directory. RunApp turns a script and options into a command
 * line and returns the exit status: 0 when the expectations held, 1 when one failed or the script
 * was cut short, 2 when input was refused before the run. Three tables feed it one script per
 * case. Later tests call ScriptRunner directly, for parsing alone or on an Engine they step
 * themselves. The object resolver and the mute setting outlast a run, so tests that set them put
 * them back.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.hpp"

#include "engine/automation/AutomationHooks.hpp"
#include "engine/automation/ScriptRunner.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/platform/Application.hpp"
#include "engine/samples/SampleTypes.hpp"
#include "engine/ui/UiTypes.hpp"
#include "tests/engine/support/TempDir.hpp"

using namespace puddle;
using puddle::testing::TempDir;

namespace {

// A game that ends itself on the back key, as the title's quit key does.
class QuitOnEscape : public Component {
 public:
  template <class B>
  static void Bind(B&) {}

 protected:
  void Update() override {
    // Quits with 0, so a status of 1 in the early-stop cases comes from the script, not from the
    // game.
    if (Input::GetKeyDown(Key::Escape)) Engine::Current().RequestQuit(0);
  }
};

int RunApp(const TempDir& dir, const std::string& script, std::vector<std::string> extra = {}, std::string* output = nullptr) {
  auto scriptPath = dir.Write("run.script", script);
  std::vector<std::string> args = {
      "slime-parade", "--headless",       "--seed", "7", "--log-level", "error", "--data-dir", (dir.Path() / "data").string(),
      "--script",     scriptPath.string()};
  for (auto& e : extra) args.push_back(e);
  std::vector<char*> argv;
  // The pointers reach into the strings of `args`, so they are taken only once it is complete; a
  // later push_back could move the strings and leave them dangling.
  for (auto& a : args) argv.push_back(a.data());
  ApplicationConfig config;
  config.name = "puddle-test";
  config.contentRoots = {dir.Path() / "content"};
  // Several runs share one process, so these registrations have to bear being repeated.
  RegisterSampleTypes();
  RegisterUiTypes();
  InstallUiAutomationHooks();
  TypeRegistry::Instance().RegisterComponent<QuitOnEscape>("test.QuitOnEscape");
  ::testing::internal::CaptureStdout();
  int status = Application::Run(static_cast<int>(argv.size()), argv.data(), config);
  // Collected even when `output` is null, because GoogleTest allows one stdout capture at a time
  // and the next run starts another.
  std::string out = ::testing::internal::GetCapturedStdout();
  if (output) *output = out;
  return status;
}

// Writes a scene whose Blinker switches Lamp/Light, inactive at first, once a second.
// `extraComponents` is pasted into the JSON list right after the Blinker, so it must be empty or
// begin with a comma.
void WriteLamp(const TempDir& dir, const char* extraComponents = "") {
  dir.Write("content/app.json", R"({"firstScene": "Lamp"})");
  dir.Write("content/Lamp.scene.json", std::string(R"({"name": "Lamp", "objects": [
      {"name": "Lamp", "components": [{"type": "puddle.samples.Blinker", "fields": {"target": "Lamp/Light", "period": 1}})") +
                                           extraComponents + R"(],
       "children": [{"name": "Light", "active": false}]}]})");
}

struct ScriptCase {
  // Becomes the test's suffix, so it must be unique in its table and hold only letters, digits and
  // underscores.
  const char* name;
  const char* script;
  int status;
};
class Scripts : public ::testing::TestWithParam<ScriptCase> {};
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

TEST_P(Scripts, ExitStatusTellsWhetherEveryExpectationHeld) {
  TempDir dir;
  WriteLamp(dir);
  EXPECT_EQ(RunApp(dir, GetParam().script), GetParam().status);
}

// The light switches each second from inactive: 1.1s lies just after the first switch, and 630
// frames at 60 a second are 10.5 seconds, so ten switches leave it inactive again. A failed check
// gives 1, but an unknown command gives 2, even on the second line, since the script is parsed
// whole before it runs. WaitUntilNeverHolds passes no frame limit, so the wait has to give up by
// itself.
INSTANTIATE_TEST_SUITE_P(
    Table, Scripts,
    ::testing::Values(
        ScriptCase{"AllHold",
                   "expect scene Lamp\nexpect object @Lamp/Light inactive\nwait 1.1s\nexpect object @Lamp/Light active\nquit\n",
                   0},
        ScriptCase{"WrongScene", "expect scene Title\n", 1},
        ScriptCase{"ObjectInWrongState", "wait 1.1s  # now it is on\nexpect object @Lamp/Light inactive\n", 1},
        ScriptCase{"MissingObject", "expect object @Lamp/Nothing active\n", 1},
        ScriptCase{"ScreenshotWithoutRenderer", "screenshot out.png\n", 1},
        ScriptCase{"BadCommandStopsBeforeRunning", "wait 10\nfly away\n", 2},
        ScriptCase{"FramesPass", "wait 630  # ten switches\nexpect object @Lamp/Light inactive\n", 0},
        ScriptCase{
            "WaitUntilTheLightComesOn",
            "wait until object @Lamp/Light active\nwait until object @Lamp/Light inactive\nexpect object @Lamp/Light inactive\n",
            0},
        ScriptCase{"WaitUntilHoldingAlready", "wait until scene Lamp\n", 0},
        ScriptCase{"WaitUntilNeverHolds", "wait until scene Title\nexpect scene Lamp\n", 1}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A script that stops before its last line has not shown that its later checks hold.
struct EarlyStopCase {
  const char* name;
  const char* script;
  std::vector<std::string> options;
  int status;
  const char* report;  // what the run must say ("" for nothing about lines not run)
};
class EarlyStops : public ::testing::TestWithParam<EarlyStopCase> {};
void PrintTo(const EarlyStopCase& c, std::ostream* os) { *os << c.name; }

TEST_P(EarlyStops, AScriptThatDidNotReachItsEndFailsAndNamesTheLinesNotRun) {
  TempDir dir;
  WriteLamp(dir, R"(, {"type": "test.QuitOnEscape"})");
  std::string out;
  EXPECT_EQ(RunApp(dir, GetParam().script, GetParam().options, &out), GetParam().status) << out;
  if (*GetParam().report) {
    EXPECT_NE(out.find(GetParam().report), std::string::npos) << out;
    EXPECT_EQ(out.find("all expectations held"), std::string::npos) << out;
  } else {
    EXPECT_EQ(out.find("did not reach its end"), std::string::npos) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EarlyStops,
    ::testing::Values(EarlyStopCase{"FrameLimitInAWait",
                                    "expect scene Lamp\nwait 100\nexpect scene Lamp\n",
                                    {"--frames", "10"},
                                    1,
                                    "frame limit was reached after 10 frames); lines not run: 2, 3"},
                      EarlyStopCase{"FrameLimitAfterTheLastLine", "wait 5\nexpect scene Lamp\n", {"--frames", "10"}, 0, ""},
                      EarlyStopCase{"TheGameQuitsBeforeTheChecks",
                                    "key escape\nwait 5\nexpect scene Title\n",
                                    {},
                                    1,
                                    "the game quit after 1 frame); lines not run: 2, 3"},
                      EarlyStopCase{"TheGameQuitsOnTheLastLine", "expect scene Lamp\nkey escape\n", {}, 0, ""},
                      // The window's close button: the run ends, unless kiosk mode hands it to the game (which here
                      // takes no notice).
                      EarlyStopCase{"TheWindowIsClosed",
                                    "close\nwait 5\nexpect scene Lamp\n",
                                    {},
                                    1,
                                    "the game quit after 1 frame); lines not run: 2, 3"},
                      EarlyStopCase{"TheWindowIsClosedInKioskMode", "close\nwait 5\nexpect scene Lamp\n", {"--kiosk"}, 0, ""},
                      EarlyStopCase{
                          "QuitEndsEarlyOnPurpose", "expect scene Lamp\nquit\nexpect scene Title\n", {"--frames", "10"}, 0, ""}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// What a person would see: an overlay canvas on the default 1278x2048 screen, one canvas unit a pixel.
struct VisibleCase {
  const char* path;
  const char* state;
  int status;
};
class Visibility : public ::testing::TestWithParam<VisibleCase> {};
void PrintTo(const VisibleCase& c, std::ostream* os) { *os << c.path << " " << c.state; }

// JSON for a 200 by 200 object anchored at its parent's centre and moved by x and y. `more` goes
// into the component list after the RectTransform and `children` into a list of its own, so a
// non-empty `more` must begin with a comma and `children` must not.
std::string UiElement(const std::string& name, float x, float y, const std::string& more, const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "components": [{"type": "puddle.RectTransform", "fields": {"anchorMin": [0.5, 0.5],
      "anchorMax": [0.5, 0.5], "anchoredPosition": [)" +
         std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [200, 200]}})" + more + "]" +
         (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

TEST_P(Visibility, VisibleMeansDrawnWithSomeAlphaAndOnTheScreen) {
  TempDir dir;
  const std::string image = R"(, {"type": "puddle.Image"})";
  // Half has its centre at 639 + 639 = 1278, the right edge, so it covers 1178 to 1378 and shows
  // only its left 100 pixels. Away starts at 639 + 2000 - 100 = 2539, wholly outside. Clear has a
  // colour alpha of 00, while Inner has a plain image under a group with alpha 0.
  const std::string objects =
      UiElement("Shown", 0, 0, image) + "," +
      UiElement("Faded", 0, 0, R"(, {"type": "puddle.CanvasGroup", "fields": {"alpha": 0}})", UiElement("Inner", 0, 0, image)) +
      "," + UiElement("Clear", 0, 0, R"(, {"type": "puddle.Image", "fields": {"color": "#FFFFFF00"}})") + "," +
      UiElement("Half", 639, 0, image) + "," + UiElement("Away", 2000, 0, image) + "," + UiElement("Empty", 0, 0, "") + "," +
      UiElement("Holder", 0, 0, "", UiElement("Child", 0, 0, image)) + "," +
      R"({"name": "Off", "active": false, "components": [{"type": "puddle.RectTransform"}, {"type": "puddle.Image"}]})";
  dir.Write("content/app.json", R"({"firstScene": "Ui"})");
  dir.Write("content/Ui.scene.json", R"({"name": "Ui", "objects": [{"name": "Canvas", "components": [
      {"type": "puddle.Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}},
      {"type": "puddle.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1278, 2048]}}],
      "children": [)" + objects + "]}]}");
  std::string out;
  const std::string script = std::string("expect object @Canvas/") + GetParam().path + " " + GetParam().state + "\n";
  EXPECT_EQ(RunApp(dir, script, {}, &out), GetParam().status) << out;
}

// The states differ: `onscreen` looks at position and not at alpha, so Faded/Inner passes it while
// failing `visible`, and it wants the whole rectangle inside, so Half fails it while passing
// `visible`. Holder draws nothing itself and is visible through its child, whereas Empty has
// neither image nor child. An inactive object fails both.
INSTANTIATE_TEST_SUITE_P(Table, Visibility,
                         ::testing::Values(VisibleCase{"Shown", "visible", 0}, VisibleCase{"Shown", "onscreen", 0},
                                           VisibleCase{"Faded", "active", 0}, VisibleCase{"Faded/Inner", "visible", 1},
                                           VisibleCase{"Faded/Inner", "onscreen", 0}, VisibleCase{"Clear", "visible", 1},
                                           VisibleCase{"Half", "visible", 0}, VisibleCase{"Half", "onscreen", 1},
                                           VisibleCase{"Away", "visible", 1}, VisibleCase{"Empty", "visible", 1},
                                           VisibleCase{"Holder", "visible", 0}, VisibleCase{"Off", "visible", 1},
                                           VisibleCase{"Off", "onscreen", 1}));

}  // namespace

TEST(ScriptParse, RejectsBadArgumentsWithTheLine) {
  try {
    ScriptRunner::Parse("wait 2\n\n# ok\ntap 10\n", "t.script");
    FAIL();
  } catch (const ArgumentException& e) {
    EXPECT_NE(std::string(e.what()).find("t.script:4"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ScriptRunner::Parse("wait 1.5s\ntap @A/B\nkey escape\ndown 1 2 3\nmove 1 4 5\nup 1\ndump\n", "x").size(), 7u);
  // These lack a condition, a scene name, a known state and a known subject, in that order.
  for (const char* bad : {"wait until\n", "wait until scene\n", "wait until object @A on\n", "wait until nothing\n"})
    EXPECT_THROW(ScriptRunner::Parse(bad, "u.script"), ArgumentException) << bad;
  EXPECT_EQ(ScriptRunner::Parse("wait until scene Top\nwait until object @A/B inactive\n", "x").size(), 2u);
  EXPECT_EQ(ScriptRunner::Parse("expect object @A visible\nwait until object @A/B onscreen\n", "x").size(), 2u);
  EXPECT_THROW(ScriptRunner::Parse("expect object @A seen\n", "v.script"), ArgumentException);
}

TEST(ScriptNames, AResolverNamesWhatNoPathDoes) {
  TempDir dir;
  dir.Write("content/app.json", R"({"firstScene": "Lamp"})");
  dir.Write("content/Lamp.scene.json", R"({"name": "Lamp", "objects": [
      {"name": "Lamp", "children": [{"name": "Light", "active": false}]}]})");
  const std::string script = "expect object @Lamp.TheLight inactive\nquit\n";
  EXPECT_EQ(RunApp(dir, script), 1) << "unknown without a resolver";
  // The resolver is asked during the run, when Engine::Current() is the engine of that run. A null
  // result means unknown, which the run with @Lamp.Other below turns into status 1.
  AutomationHooks::ResolveObject() = [](const std::string& path) -> SceneObject* {
    return path == "Lamp.TheLight" ? Engine::Current().FindScene("Lamp")->Find("Lamp/Light") : nullptr;
  };
  EXPECT_EQ(RunApp(dir, script), 0);
  EXPECT_EQ(RunApp(dir, "expect object @Lamp.Other inactive\n"), 1);
  // It would otherwise stay in place for later tests in this process.
  AutomationHooks::ResolveObject() = nullptr;
}

// Options a user can get wrong: a clear message and status 2 before anything starts.
TEST(CommandLineOptions, BadValuesAreRefusedWithStatusTwo) {
  TempDir dir;
  WriteLamp(dir);
  // Each entry is an option and its value, since the loop reads both: numbers with a sign,
  // trailing letters, no digits or too many digits, and a folder that does not exist.
  const std::vector<std::vector<std::string>> bad = {
      {"--seed", "-5"},   {"--seed", "5x"},   {"--seed", ""},   {"--seed", "99999999999999999999999"},
      {"--frames", "5x"}, {"--frames", "-1"}, {"--frames", ""}, {"--content", (dir.Path() / "no-such-folder").string()}};
  for (const auto& options : bad) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunApp(dir, "quit\n", options), 2) << options[0] << " " << options[1];
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(options[0]), std::string::npos) << "the message names the option: " << err;
  }
  EXPECT_EQ(RunApp(dir, "quit\n", {"--seed", "0", "--frames", "5", "--content", (dir.Path() / "content").string()}), 0);
}

TEST(CommandLineOptions, MuteSilencesTheWholeRun) {
  TempDir dir;
  WriteLamp(dir);
  AudioSystem::Current().SetMuted(false);
  EXPECT_EQ(RunApp(dir, "quit\n", {"--mute"}), 0);
  EXPECT_TRUE(AudioSystem::Current().Muted());
  AudioSystem::Current().SetMuted(false);
}

TEST(EngineQuit, RequestQuitEndsTheRunWithItsStatus) {
  Engine engine;
  EXPECT_FALSE(engine.QuitRequested());
  engine.RequestQuit(3);
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(engine.ExitCode(), 3);
}

// A driver outside a script (a test steering a browser page) asks what `expect` takes and where
// to tap, between frames of a running engine.
TEST(ScriptChecks, AnOutsideDriverAsksWhatExpectTakesAndWhereToTap) {
  TempDir dir;
  RegisterUiTypes();
  InstallUiAutomationHooks();
  const std::string image = R"(, {"type": "puddle.Image"})";
  dir.Write(
      "content/Ui.scene.json",
      R"({"name": "Ui", "objects": [{"name": "Canvas", "components": [
      {"type": "puddle.Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}},
      {"type": "puddle.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1278, 2048]}}],
      "children": [)" +
          UiElement("Shown", 300, 500, image) + "," +
          R"({"name": "Off", "active": false, "components": [{"type": "puddle.RectTransform"}, {"type": "puddle.Image"}]}]}]})");
  // No Application runs here, so the test sets the screen size itself; the middle at 639, 1024
  // below depends on it.
  Screen::SetSize(1278, 2048);
  Engine engine;
  Catalog catalog;
  catalog.AddRoot(dir.Path() / "content");
  catalog.LoadScene("Ui", LoadSceneMode::Single);
  engine.Step(1.0f / 60.0f);

  // Empty means the check holds; a failed one returns its reason, and wrong wording throws.
  EXPECT_EQ(ScriptRunner::Check("scene Ui"), "");
  EXPECT_NE(ScriptRunner::Check("scene Top").find("the active scene is Ui"), std::string::npos);
  EXPECT_EQ(ScriptRunner::Check("object @Canvas/Shown visible"), "");
  EXPECT_NE(ScriptRunner::Check("object @Canvas/Off active").find("it is inactive"), std::string::npos);
  EXPECT_NE(ScriptRunner::Check("object @Canvas/Gone active").find("no such object"), std::string::npos);
  // Check takes a single condition: other commands and a second line are refused, even when both
  // parts would hold.
  for (const char* bad : {"", "scene", "object @Canvas/Shown seen", "tap 1 2", "scene Ui\nexpect scene Ui"})
    EXPECT_THROW(ScriptRunner::Check(bad), ArgumentException) << bad;

  // 300 right of and 500 above the middle, counted from the top-left.
  std::optional<Vector2> at = ScriptRunner::TapPointOf("@Canvas/Shown");
  ASSERT_TRUE(at.has_value());
  EXPECT_NEAR(at->x, 639 + 300, 1.0f);
  // y is flipped: the canvas counts up from the middle, the screen down from the top, so 500
  // becomes 1024 - 500 = 524.
  EXPECT_NEAR(at->y, 1024 - 500, 1.0f);
  // Inactive, missing, without the leading @, and without a name: all give an empty result instead
  // of an exception.
  for (const char* nowhere : {"@Canvas/Off", "@Canvas/Gone", "Canvas/Shown", "@"})
    EXPECT_FALSE(ScriptRunner::TapPointOf(nowhere).has_value()) << nowhere;
}
