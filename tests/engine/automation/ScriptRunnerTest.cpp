#include <gtest/gtest.h>

#include "engine/automation/AutomationHooks.hpp"
#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Application.hpp"
#include "engine/samples/SampleTypes.hpp"
#include "tests/engine/support/TempDir.hpp"

using namespace puddle;
using puddle::testing::TempDir;

namespace {

int RunApp(const TempDir& dir, const std::string& script, std::vector<std::string> extra = {}) {
  auto scriptPath = dir.Write("run.script", script);
  std::vector<std::string> args = {"slime-parade", "--headless", "--seed", "7", "--log-level", "error",
                                   "--data-dir", (dir.Path() / "data").string(), "--script", scriptPath.string()};
  for (auto& e : extra) args.push_back(e);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  ApplicationConfig config;
  config.name = "puddle-test";
  config.contentRoots = {dir.Path() / "content"};
  RegisterSampleTypes();
  ::testing::internal::CaptureStdout();
  int status = Application::Run(static_cast<int>(argv.size()), argv.data(), config);
  ::testing::internal::GetCapturedStdout();
  return status;
}

struct ScriptCase {
  const char* name;
  const char* script;
  int status;
};
class Scripts : public ::testing::TestWithParam<ScriptCase> {};
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

TEST_P(Scripts, ExitStatusTellsWhetherEveryExpectationHeld) {
  TempDir dir;
  dir.Write("content/app.json", R"({"firstScene": "Lamp"})");
  dir.Write("content/Lamp.scene.json", R"({"name": "Lamp", "objects": [
      {"name": "Lamp", "components": [{"type": "puddle.samples.Blinker", "fields": {"target": "Lamp/Light", "period": 1}}],
       "children": [{"name": "Light", "active": false}]}]})");
  EXPECT_EQ(RunApp(dir, GetParam().script), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Scripts,
    ::testing::Values(
        ScriptCase{"AllHold", "expect scene Lamp\nexpect object @Lamp/Light inactive\nwait 1.1s\nexpect object @Lamp/Light active\nquit\n", 0},
        ScriptCase{"WrongScene", "expect scene Title\n", 1},
        ScriptCase{"ObjectInWrongState", "wait 1.1s  # now it is on\nexpect object @Lamp/Light inactive\n", 1},
        ScriptCase{"MissingObject", "expect object @Lamp/Nothing active\n", 1},
        ScriptCase{"ScreenshotWithoutRenderer", "screenshot out.png\n", 1},
        ScriptCase{"BadCommandStopsBeforeRunning", "wait 10\nfly away\n", 2},
        ScriptCase{"FramesPass", "wait 630  # ten switches\nexpect object @Lamp/Light inactive\n", 0},
        ScriptCase{"WaitUntilTheLightComesOn", "wait until object @Lamp/Light active\nwait until object @Lamp/Light inactive\nexpect object @Lamp/Light inactive\n", 0},
        ScriptCase{"WaitUntilHoldingAlready", "wait until scene Lamp\n", 0},
        ScriptCase{"WaitUntilNeverHolds", "wait until scene Title\nexpect scene Lamp\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(ScriptParse, RejectsBadArgumentsWithTheLine) {
  try {
    ScriptRunner::Parse("wait 2\n\n# ok\ntap 10\n", "t.script");
    FAIL();
  } catch (const ArgumentException& e) {
    EXPECT_NE(std::string(e.what()).find("t.script:4"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ScriptRunner::Parse("wait 1.5s\ntap @A/B\nkey escape\ndown 1 2 3\nmove 1 4 5\nup 1\ndump\n", "x").size(), 7u);
  for (const char* bad : {"wait until\n", "wait until scene\n", "wait until object @A on\n", "wait until nothing\n"})
    EXPECT_THROW(ScriptRunner::Parse(bad, "u.script"), ArgumentException) << bad;
  EXPECT_EQ(ScriptRunner::Parse("wait until scene Top\nwait until object @A/B inactive\n", "x").size(), 2u);
}

TEST(ScriptNames, AResolverNamesWhatNoPathDoes) {
  TempDir dir;
  dir.Write("content/app.json", R"({"firstScene": "Lamp"})");
  dir.Write("content/Lamp.scene.json", R"({"name": "Lamp", "objects": [
      {"name": "Lamp", "children": [{"name": "Light", "active": false}]}]})");
  const std::string script = "expect object @Lamp.TheLight inactive\nquit\n";
  EXPECT_EQ(RunApp(dir, script), 1) << "unknown without a resolver";
  AutomationHooks::ResolveObject() = [](const std::string& path) -> SceneObject* {
    return path == "Lamp.TheLight" ? Engine::Current().FindScene("Lamp")->Find("Lamp/Light") : nullptr;
  };
  EXPECT_EQ(RunApp(dir, script), 0);
  EXPECT_EQ(RunApp(dir, "expect object @Lamp.Other inactive\n"), 1);
  AutomationHooks::ResolveObject() = nullptr;
}

TEST(EngineQuit, RequestQuitEndsTheRunWithItsStatus) {
  Engine engine;
  EXPECT_FALSE(engine.QuitRequested());
  engine.RequestQuit(3);
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(engine.ExitCode(), 3);
}
