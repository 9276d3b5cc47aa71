/*
 * Checks which touches a game is handed as new while the shell's menu or curtain may cover it, and
 * where they land in the world. The fixture starts the shell, moves on to a game scene, and adds a
 * camera of known size and a component that records the touches on each update. A test injects
 * fingers first and then steps one frame, because the recorder sees them only when the engine
 * runs. The input state is static, so the fixture puts it back at the end.
 */
#include "games/top/RawTouches.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/ShellFramework.hpp"
#include "tests/games/top/ShellTestWorld.hpp"

namespace Quibblo::Top {
namespace {

using testing::ShellTestWorld;

// Reads the raw touches in its update, as games 7 and 14 do.
class TouchReader : public puddle::Component {
 public:
  // One entry per update, kept even when no touch began, so the last entry belongs to the latest
  // update.
  std::vector<std::vector<RawTouch>> frames;

 protected:
  void Update() override { frames.push_back(RawTouchesBeganThisFrame()); }
};

class RawTouchesTest : public ::testing::Test {
 protected:
  RawTouchesTest() {
    puddle::Screen::SetSize(100, 200);
    SceneManager::Initialize();
    world.Catalog().LoadScene("Top", puddle::LoadSceneMode::Single);
    manager = SceneManager::Instance();
    // The menu canvas is dereferenced below, so the title scene gets up to 60 frames to provide it
    // and the music clip.
    for (int i = 0; i < 60 && !(ShellFramework::CurrentBGMClip() && manager->MenuCanvas); ++i) world.Engine().StepFrames(1);
    manager->LoadScene("Game01");
    world.Engine().StepFrames(3);
    panel = manager->MenuCanvas->Find("Panel");
    // The game's camera: 20 units high over 200 pixels, world (0, 0) at the screen centre.
    auto camera = puddle::SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetPosition({0, 0, -10});
    camera->AddComponent<puddle::Camera>()->orthographicSize = 10;
    reader = puddle::SceneObject::Create("Presenter")->AddComponent<TouchReader>();
    puddle::Input::SetMultiTouchEnabled(true);
  }
  ~RawTouchesTest() override {
    puddle::Input::SetMultiTouchEnabled(false);
    puddle::Input::Reset();
  }
  // One frame; `duringInput` runs after the touches are read and before the updates, where the
  // event system opens or closes the menu on a tap.
  std::vector<RawTouch> Frame(const std::function<void()>& duringInput = nullptr) {
    puddle::Engine::HookId hook = 0;
    // The hook lives for this one frame; left in place, it would change the panel again in later
    // frames.
    if (duringInput) hook = world.Engine().AddPhaseHook(puddle::EnginePhase::Input, "test", duringInput);
    world.Engine().StepFrames(1);
    if (hook) world.Engine().RemovePhaseHook(hook);
    return reader->frames.back();
  }

  ShellTestWorld world;
  puddle::Ref<SceneManager> manager;
  puddle::Ref<puddle::SceneObject> panel;
  puddle::Ref<TouchReader> reader;
};

TEST_F(RawTouchesTest, TouchesThatBeganThisFrameComeWithTheirWorldPoints) {
  puddle::Input::InjectFingerDown(0, {50, 100});
  puddle::Input::InjectFingerDown(3, {90, 20});
  std::vector<RawTouch> began = Frame();
  ASSERT_EQ(began.size(), 2u);
  EXPECT_EQ(began[0].fingerId, 0);
  EXPECT_FLOAT_EQ(began[0].worldPosition.x, 0);
  EXPECT_FLOAT_EQ(began[0].worldPosition.y, 0);
  EXPECT_EQ(began[1].fingerId, 3);
  EXPECT_FLOAT_EQ(began[1].screenPosition.x, 90);
  // At 20 units over 200 pixels a pixel is 0.1 units: (90 - 50) * 0.1 = 4 across and (20 - 100) *
  // 0.1 = -8 up.
  EXPECT_FLOAT_EQ(began[1].worldPosition.x, 4);
  EXPECT_FLOAT_EQ(began[1].worldPosition.y, -8);
  puddle::Input::InjectFingerMove(0, {60, 100});
  EXPECT_TRUE(Frame().empty()) << "held and moving fingers began earlier";
  puddle::Input::InjectFingerUp(0, {60, 100});
  puddle::Input::InjectFingerUp(3, {90, 20});
  EXPECT_TRUE(Frame().empty());
}

TEST_F(RawTouchesTest, NoTouchesReachTheGameWhileTheShellHasTheScreen) {
  // The two tap cases differ in when the panel is active: one only after the input phase, the
  // other only before it. Both must yield no touch, so neither state alone decides.
  struct Case {
    const char* name;
    std::function<void()> before;       // between frames
    std::function<void()> duringInput;  // in the tapped frame, as the event system would
  };
  const Case cases[] = {
      {"the menu panel is open",
       [&] {
         panel->SetActive(true);
         Frame();
       },
       nullptr},
      {"the tap opens the menu", nullptr, [&] { panel->SetActive(true); }},
      {"the tap closes the menu",
       [&] {
         panel->SetActive(true);
         Frame();
       },
       [&] { panel->SetActive(false); }},
      {"the time-up curtain shows", [&] { manager->SetCurtainStatus(SceneManager::CurtainStatus::Open); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before) c.before();
    puddle::Input::InjectFingerDown(1, {50, 100});
    EXPECT_TRUE(Frame(c.duringInput).empty());
    puddle::Input::InjectFingerUp(1, {50, 100});
    panel->SetActive(false);
    manager->SetCurtainStatus(SceneManager::CurtainStatus::Close);
    // Steps the release through before the same finger goes down again, so that the second press
    // counts as a new touch.
    Frame();
    puddle::Input::InjectFingerDown(1, {50, 100});
    EXPECT_EQ(Frame().size(), 1u) << "the next tap with the screen free counts";
    puddle::Input::InjectFingerUp(1, {50, 100});
    Frame();
  }
}

}  // namespace
}  // namespace Quibblo::Top
