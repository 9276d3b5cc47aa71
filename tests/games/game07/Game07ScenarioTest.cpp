// Game 7 as the child plays it: the real scene, headless. A touch on empty space makes a slime with
// the tap sound and, half a second later, a voice; a touch on a slime makes it disappear with the
// delete sound; the oldest slime goes when the screen holds the most; slimes bump into each other.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "games/game07/Wall.hpp"
#include "games/game07/model/MasterData.hpp"
#include "games/game07/presenter/GamePresenter.hpp"
#include "games/game07/view/game/Slime.hpp"
#include "games/top/SceneManager.hpp"
#include "tests/engine/support/TempDir.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game07 {
namespace {

using puddle::Ref;
using View::Game::Slime;

// The reference screen: 1278 x 2048 pixels over 12.78 x 20.48 units, world (0, 0) at its centre.
puddle::Vector2 ScreenPoint(puddle::Vector2 world) { return {639 + world.x * 100, 1024 + world.y * 100}; }

class Game07ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  Game07ScenarioTest() {
    LoadScene("Game07");
    Frames(1);
    presenter = &The<Presenter::GamePresenter>();
    master = Model::MasterData::Current();
  }

  // A finger down this frame and up the next, at a world point.
  void Touch(puddle::Vector2 world) {
    puddle::Input::InjectFingerDown(0, ScreenPoint(world));
    Frames(1);
    puddle::Input::InjectFingerUp(0, ScreenPoint(world));
    Frames(1);
  }
  Ref<Slime> SlimeAt(size_t index) { return Ref<Slime>(presenter->Slimes().at(index)->GetComponent<Slime>()); }
  puddle::Vector2 Where(const Ref<Slime>& slime) {
    const puddle::Vector3 p = slime->Owner().Position();
    return {p.x, p.y};
  }
  size_t SlimeObjects() { return Engine().FindObjectsOfType<Slime>().size(); }
  bool Sounding() { return presenter->audioSource->IsPlaying(); }

  Ref<Presenter::GamePresenter> presenter;
  Ref<Model::MasterData> master;
};

TEST_F(Game07ScenarioTest, ATouchOnEmptySpaceMakesASlimeWithTheTapSoundAndAVoiceHalfASecondLater) {
  Touch({-2, 3});
  ASSERT_EQ(presenter->Slimes().size(), 1u);
  Ref<Slime> slime = SlimeAt(0);
  EXPECT_NEAR(Where(slime).x, -2, 0.2f);
  EXPECT_NEAR(Where(slime).y, 3, 0.2f);
  EXPECT_EQ(presenter->EffectContainer->ChildCount(), 1) << "a burst of particles where it popped up";
  EXPECT_TRUE(Sounding()) << "the tap sound";
  EXPECT_TRUE(slime->IsReacting()) << "its appearing plays";
  const auto& colours = master->SlaimeGame07Colors;
  EXPECT_NE(std::find(colours.begin(), colours.end(), slime->SlimeColor()), colours.end());
  Seconds(0.4);  // the tap sound is over, the voice is still to come
  EXPECT_FALSE(Sounding());
  Seconds(0.15);
  EXPECT_TRUE(Sounding()) << "the voice";
  EXPECT_FALSE(slime->IsReacting()) << "the appearing is over";
  EXPECT_GT(slime->rigidbody->Velocity().Magnitude(), 0.0f) << "it moves off";
  Seconds(2);
  EXPECT_EQ(presenter->EffectContainer->ChildCount(), 0) << "the burst cleared itself away";
}

// The push is (s·cos A, s·sin B) with two separately drawn angles, so its strength is not s: some
// slimes leave slower than the slowest or faster than the fastest speed, none faster than s·√2.
TEST_F(Game07ScenarioTest, TheLaunchComesFromTwoSeparatelyDrawnAngles) {
  std::vector<Ref<Slime>> slimes;
  for (int i = 0; i < 30; ++i) {
    // Far apart and away from the walls' reach, so that nothing bumps before it is measured.
    Ref<puddle::SceneObject> object =
        Catalog().Instantiate(presenter->prefbSlime, presenter->SlimeContainer, {200.0f + 20.0f * static_cast<float>(i), 200, 1});
    slimes.emplace_back(object->GetComponent<Slime>());
  }
  Frames(2);
  int outside = 0;
  for (const auto& slime : slimes) {
    const float speed = slime->rigidbody->Velocity().Magnitude();
    EXPECT_LE(speed, master->SLimeGame07MaxSpeed * std::sqrt(2.0f) + 1e-3f);
    if (speed < master->SlimeGame07MinSpeed || speed > master->SLimeGame07MaxSpeed) ++outside;
  }
  EXPECT_GE(outside, 5) << "every push was as strong as its drawn speed: one angle, not two";
}

TEST_F(Game07ScenarioTest, OverTheLimitTheOldestSlimeGoesForTheNewOne) {
  master->SlimeGame07MaxCount = 3;
  const std::vector<puddle::Vector2> spots{{-4, 6}, {4, 6}, {-4, -6}, {4, -6}};
  for (size_t i = 0; i < 3; ++i) Touch(spots[i]);
  ASSERT_EQ(presenter->Slimes().size(), 3u);
  Ref<Slime> first = SlimeAt(0);
  Touch(spots[3]);
  ASSERT_EQ(presenter->Slimes().size(), 3u);
  EXPECT_TRUE(first->IsDeleting());
  for (const auto& slime : presenter->Slimes()) EXPECT_NE(slime.Get(), &first->Owner());
  Seconds(1);
  EXPECT_FALSE(first) << "it went when its disappearing ended";
  EXPECT_EQ(SlimeObjects(), 3u);
}

TEST_F(Game07ScenarioTest, TouchingASlimeRemovesItWithTheDeleteSoundOnceAndMakesNoNewSlime) {
  Touch({0, 0});
  ASSERT_EQ(presenter->Slimes().size(), 1u);
  Ref<Slime> slime = SlimeAt(0);
  Seconds(1);  // tap sound and voice are over
  ASSERT_FALSE(Sounding());
  Touch(Where(slime));
  EXPECT_TRUE(presenter->Slimes().empty());
  EXPECT_TRUE(slime->IsDeleting());
  EXPECT_EQ(SlimeObjects(), 1u) << "no new slime";
  EXPECT_TRUE(Sounding()) << "the delete sound";
  Seconds(0.35);
  ASSERT_TRUE(slime) << "still disappearing";
  ASSERT_FALSE(Sounding());
  // A second touch on the fading slime does nothing: no sound, no restart, no new slime.
  int deletes = 0;
  slime->OnSlimeDleteAsObservable().Subscribe([&](puddle::Unit) { ++deletes; }).AddTo(*slime);
  Touch(Where(slime));
  EXPECT_FALSE(Sounding());
  EXPECT_EQ(SlimeObjects(), 1u);
  Seconds(0.6);
  EXPECT_FALSE(slime);
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(SlimeObjects(), 0u);
}

TEST_F(Game07ScenarioTest, TwoSlimesBumpingWhileOneAppearsOnlyTheOtherReacts) {
  Touch({0, 0});
  Ref<Slime> older = SlimeAt(0);
  Seconds(0.6);  // its appearing is over; it has met only walls so far
  EXPECT_FALSE(older->IsReacting());
  EXPECT_FALSE(older->CollisionTimeLine()) << "the walls play no reaction";
  // A new slime right beside it (off its collider, overlapping it): they bump at once.
  const puddle::Vector2 at = Where(older);
  Touch({at.x + (at.x > 0 ? -1.0f : 1.0f), at.y});
  ASSERT_EQ(presenter->Slimes().size(), 2u);
  Ref<Slime> newer = SlimeAt(1);
  Frames(2);
  EXPECT_TRUE(older->IsReacting());
  EXPECT_TRUE(older->CollisionTimeLine());
  EXPECT_FALSE(newer->CollisionTimeLine()) << "it was still appearing";
}

// On every screen the walls close the view just outside its edges, 5 units thick.
TEST_F(Game07ScenarioTest, TheWallsCloseTheViewOfEveryScreen) {
  for (const puddle::Vector2 screen : {puddle::Vector2{1080, 2340}, puddle::Vector2{1536, 2048}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    puddle::Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    LoadScene("Game07");
    Frames(2);
    const puddle::Vector3 lower = puddle::Camera::Main()->ViewportToWorldPoint({0, 0, 0});
    const puddle::Vector3 upper = puddle::Camera::Main()->ViewportToWorldPoint({1, 1, 0});
    const Wall& wall = The<Wall>();
    const puddle::Rect top = wall.wallTop->Bounds(), bottom = wall.wallBottom->Bounds();
    const puddle::Rect right = wall.wallRight->Bounds(), left = wall.wallLeft->Bounds();
    EXPECT_NEAR(top.YMin(), upper.y, 1e-3f);
    EXPECT_NEAR(bottom.YMax(), lower.y, 1e-3f);
    EXPECT_NEAR(right.XMin(), upper.x, 1e-3f);
    EXPECT_NEAR(left.XMax(), lower.x, 1e-3f);
    EXPECT_NEAR(top.height, 5, 1e-3f);
    EXPECT_NEAR(left.width, 5, 1e-3f);
    EXPECT_LE(top.XMin(), left.XMin() + 1e-3f) << "the corners are closed";
    EXPECT_GE(bottom.XMax(), right.XMax() - 1e-3f);
    EXPECT_NEAR(right.height, upper.y - lower.y, 1e-3f);
  }
}

TEST_F(Game07ScenarioTest, TouchesDoNothingWhileTheHeaderMenuIsOpen) {
  // The open menu panel carries the menu tag, as the shell's does.
  Ref<puddle::SceneObject> panel = puddle::SceneObject::Create("Panel");
  panel->SetTag(Top::SceneManager::kMenuCanvasTag);
  Touch({1, 1});
  EXPECT_TRUE(presenter->Slimes().empty());
  EXPECT_FALSE(Sounding());
  panel->SetActive(false);
  Touch({1, 1});
  EXPECT_EQ(presenter->Slimes().size(), 1u);
}

// Left half a second after a touch: the voice still to come and the appearing cut off go silently.
TEST_F(Game07ScenarioTest, LeavingBeforeTheVoiceEndsQuietly) {
  std::vector<std::string> errors;
  puddle::Log::SetSink([&](puddle::LogLevel level, std::string_view message) {
    if (level >= puddle::LogLevel::Error) errors.emplace_back(message);
  });
  Touch({-3, 0});
  Touch({3, 0});
  Seconds(0.2);
  LoadScene("Game18");
  Seconds(1);
  puddle::Log::ResetSink();
  EXPECT_EQ(errors, std::vector<std::string>{});
  EXPECT_EQ(SlimeObjects(), 0u);
}

// The content lint loads every data asset: a limit below one is refused there.
TEST_F(Game07ScenarioTest, AMasterDataWithoutRoomForASlimeIsRefusedWhenItLoads) {
  struct Case {
    const char* fields;
    const char* names;
  };
  const Case cases[] = {
      {R"("SlimeGame07MaxCount": 0, "SlaimeVoice": ["Voice/Slime/Normal/1"], "SlaimeGame07Colors": ["Pink"])",
       "SlimeGame07MaxCount"},
      {R"("SlimeGame07MaxCount": -2, "SlaimeVoice": ["Voice/Slime/Normal/1"], "SlaimeGame07Colors": ["Pink"])",
       "SlimeGame07MaxCount"},
      {R"("SlimeGame07MaxCount": 3, "SlaimeVoice": [], "SlaimeGame07Colors": ["Pink"])", "SlaimeVoice"},
      {R"("SlimeGame07MaxCount": 3, "SlaimeVoice": ["Voice/Slime/Normal/1"], "SlaimeGame07Colors": [])", "SlaimeGame07Colors"},
  };
  puddle::testing::TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string address = "Game07Broken" + std::to_string(n++);
    dir.Write(address + ".asset.json",
              std::string(R"({"class": "Quibblo.Game07.Model.MasterData", "fields": {"gameId": 7, )") + c.fields + "}}");
  }
  Catalog().AddRoot(dir.Path());
  n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    std::string refusal = "loaded";
    try {
      Catalog().LoadAssetObject("Game07Broken" + std::to_string(n++));
    } catch (const std::exception& e) {
      refusal = e.what();
    }
    EXPECT_THAT(refusal, ::testing::HasSubstr(c.names));
  }
}

}  // namespace
}  // namespace Quibblo::Game07
