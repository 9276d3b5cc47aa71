// Game 14 as the child plays it: the real scene, headless. Rockets rise from the bottom edge at a
// fixed step a frame and burst where the finger touched (never lower than the lowest burst height),
// one for every finger; nothing is launched while the header menu is open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "games/game14/model/MasterData.hpp"
#include "games/game14/presenter/GamePresenter.hpp"
#include "games/game14/view/game/hanabiBloom.hpp"
#include "games/game14/view/game/hanabiStart.hpp"
#include "games/top/SceneManager.hpp"
#include "tests/engine/support/TempDir.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game14 {
namespace {

using puddle::Ref;
using View::Game::hanabiBloom;
using View::Game::hanabiStart;

// The reference screen: 1278 x 2048 pixels over 12.78 x 20.48 units, world (0, 0) at its centre.
puddle::Vector2 ScreenPoint(float worldX, float worldY) { return {639 + worldX * 100, 1024 + worldY * 100}; }

class Game14ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  Game14ScenarioTest() { LoadScene("Game14"); }

  std::vector<hanabiStart*> Rockets() { return Engine().FindObjectsOfType<hanabiStart>(); }
  std::vector<hanabiBloom*> Bursts() { return Engine().FindObjectsOfType<hanabiBloom>(); }
  float Speed() { return Model::MasterData::Current()->SlimeGame14HanabiSpeed; }
  float Bottom() { return puddle::Camera::Main()->ViewportToWorldPoint({0, 0, 0}).y; }

  // Fingers touch down together in one frame and lift in the next.
  void Touch(const std::vector<puddle::Vector2>& worldPoints) {
    for (size_t i = 0; i < worldPoints.size(); ++i)
      puddle::Input::InjectFingerDown(static_cast<int>(i), ScreenPoint(worldPoints[i].x, worldPoints[i].y));
    Frames(1);
    for (size_t i = 0; i < worldPoints.size(); ++i)
      puddle::Input::InjectFingerUp(static_cast<int>(i), ScreenPoint(worldPoints[i].x, worldPoints[i].y));
    Frames(1);
  }
  // Steps until no rocket is in the air (at most five seconds).
  void UntilAllArrived() {
    for (int i = 0; i < 300 && !Rockets().empty(); ++i) Frames(1);
    ASSERT_TRUE(Rockets().empty()) << "a rocket is still rising after five seconds";
  }
};

TEST_F(Game14ScenarioTest, TheFirstRocketRisesByItselfAndBurstsAtTheCentre) {
  Frames(2);
  std::vector<hanabiStart*> rockets = Rockets();
  ASSERT_EQ(rockets.size(), 1u);
  Ref<hanabiStart> rocket(rockets[0]);
  EXPECT_FLOAT_EQ(rocket->TouchPosY(), 0);
  const float before = rocket->Owner().Position().y;
  EXPECT_NEAR(before, Bottom(), Speed() + 1e-4f) << "it starts at the bottom edge of the view";
  Frames(1);
  EXPECT_NEAR(rocket->Owner().Position().y - before, Speed(), 1e-4f) << "a fixed step every frame";
  UntilAllArrived();
  std::vector<hanabiBloom*> bursts = Bursts();
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(bursts[0]->Owner().Position().x, 0, 1e-4f);
  EXPECT_NEAR(bursts[0]->Owner().Position().y, 0, Speed());
  EXPECT_TRUE(bursts[0]->Shown() && bursts[0]->Shown()->Owner().ActiveInHierarchy());
}

TEST_F(Game14ScenarioTest, EveryFingerLaunchesARocketThatBurstsAtItsHeightOrTheLowestHeight) {
  Frames(2);
  UntilAllArrived();
  for (int i = 0; i < 200 && !Bursts().empty(); ++i) Frames(1);
  ASSERT_TRUE(Bursts().empty()) << "the first burst has gone";
  const float lowest = Model::MasterData::Current()->hanabiMinTouchPosY;
  // A high touch, one below the lowest burst height and one on the ground, in the same frame.
  Touch({{-3, 6}, {2, lowest - 3}, {4.5f, -9.5f}});
  std::vector<hanabiStart*> rockets = Rockets();
  ASSERT_EQ(rockets.size(), 3u);
  std::vector<float> targets;
  for (hanabiStart* r : rockets) {
    targets.push_back(r->TouchPosY());
    EXPECT_LT(r->Owner().Position().y, lowest) << "they rise from below";
  }
  std::sort(targets.begin(), targets.end());
  EXPECT_FLOAT_EQ(targets[0], lowest);
  EXPECT_FLOAT_EQ(targets[1], lowest);
  EXPECT_FLOAT_EQ(targets[2], 6);
  UntilAllArrived();
  std::vector<puddle::Vector3> at;
  for (hanabiBloom* b : Bursts()) at.push_back(b->Owner().Position());
  ASSERT_EQ(at.size(), 3u);
  std::sort(at.begin(), at.end(), [](auto a, auto b) { return a.x < b.x; });
  EXPECT_NEAR(at[0].x, -3, 0.01f);
  EXPECT_NEAR(at[0].y, 6, Speed());
  EXPECT_NEAR(at[1].x, 2, 0.01f);
  EXPECT_NEAR(at[1].y, lowest, Speed());
  EXPECT_NEAR(at[2].x, 4.5f, 0.01f);
  EXPECT_NEAR(at[2].y, lowest, Speed());
}

TEST_F(Game14ScenarioTest, NothingIsLaunchedWhileTheHeaderMenuIsOpen) {
  Frames(2);
  UntilAllArrived();
  // The open menu panel carries the menu tag, as the shell's does.
  Ref<puddle::SceneObject> panel = puddle::SceneObject::Create("Panel");
  panel->SetTag(Top::SceneManager::kMenuCanvasTag);
  Touch({{0, 3}, {2, 5}});
  EXPECT_TRUE(Rockets().empty());
  panel->SetActive(false);
  Touch({{0, 3}});
  EXPECT_EQ(Rockets().size(), 1u) << "the next touch with the menu closed counts";
}

TEST_F(Game14ScenarioTest, ABurstPlaysAPatternOfItsStyleAndGoesWhenItStops) {
  auto& presenter = The<Presenter::GamePresenter>();
  for (int style = 0; style <= 3; ++style) {
    SCOPED_TRACE("style " + std::to_string(style));
    Ref<puddle::SceneObject> object = Catalog().Instantiate(presenter.hanabiBloom, presenter.SlimeContainer);
    Ref<hanabiBloom> burst(object->GetComponent<hanabiBloom>());
    burst->hanabiBloomShow(style);
    if (style == 3) {
      // A style without patterns shows nothing: nothing is left behind on the sky.
      Frames(1);
      EXPECT_FALSE(object) << "the empty burst stayed";
      continue;
    }
    const auto& patterns = burst->Patterns(style);
    ASSERT_TRUE(burst->Shown());
    EXPECT_NE(std::find(patterns.begin(), patterns.end(), burst->Shown()), patterns.end());
    EXPECT_TRUE(burst->Shown()->Owner().ActiveInHierarchy());
    Seconds(burst->Shown()->Duration() + 0.1);
    EXPECT_FALSE(object) << "the burst stayed after its pattern stopped";
  }
}

// The content lint builds every layout: a rocket with a style that no burst list answers, or a burst
// with a style without patterns, is refused there.
TEST_F(Game14ScenarioTest, RocketsAndBurstsWhoseStylesDoNotMatchAreRefusedWhenBuilt) {
  auto& presenter = The<Presenter::GamePresenter>();
  auto read = [](const std::string& name) {
    std::ifstream in(std::string(SLIME_CONTENT_SOURCE_DIR) + "/games/game14/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
  };
  nlohmann::json rocket = read(presenter.hanabiStart + ".layout.json");
  auto& styles = rocket["objects"][0]["components"][1]["fields"]["hanabiStartTimeline"];
  ASSERT_EQ(styles.size(), 3u);
  styles.push_back(styles[0]);  // a fourth rocket style
  nlohmann::json burst = read(presenter.hanabiBloom + ".layout.json");
  burst["objects"][0]["components"][1]["fields"]["hanabiBloomTimeline2"] = nlohmann::json::array();
  puddle::testing::TempDir dir;
  dir.Write("Game14FourStyles.layout.json", rocket.dump());
  dir.Write("Game14NoRingPatterns.layout.json", burst.dump());
  Catalog().AddRoot(dir.Path());
  auto refusal = [&](const std::string& layout) -> std::string {
    try {
      Catalog().Instantiate(layout);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "built";
  };
  EXPECT_THAT(refusal("Game14FourStyles"), ::testing::HasSubstr("hanabiStartTimeline"));
  EXPECT_THAT(refusal("Game14NoRingPatterns"), ::testing::HasSubstr("hanabiBloomTimeline2"));
}

TEST_F(Game14ScenarioTest, LeavingWithRocketsInTheAirAndBurstsOpenEndsQuietly) {
  Frames(2);
  Touch({{-4, 8}, {4, 8}});
  for (int i = 0; i < 200 && Bursts().empty(); ++i) Frames(1);
  ASSERT_FALSE(Bursts().empty());
  ASSERT_FALSE(Rockets().empty());
  LoadScene("Game18");
  Frames(120);
  EXPECT_TRUE(Rockets().empty());
  EXPECT_TRUE(Bursts().empty());
}

}  // namespace
}  // namespace Quibblo::Game14
