// What game 14's code expects of its content: the rocket and burst layouts the presenter names, a
// launch sound on the rocket, rocket styles that run for the whole flight, and burst patterns that
// stop by themselves with a sound and something to see.
#include <gtest/gtest.h>

#include "games/game14/model/MasterData.hpp"
#include "games/game14/presenter/GamePresenter.hpp"
#include "games/game14/view/game/hanabiBloom.hpp"
#include "games/game14/view/game/hanabiStart.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game14 {
namespace {

using puddle::Ref;

class Game14ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game14ContentTest() { LoadScene("Game14"); }
};

TEST_F(Game14ContentTest, TheRocketHasItsSoundAndStylesThatLastTheFlight) {
  auto& presenter = The<Presenter::GamePresenter>();
  ASSERT_TRUE(presenter.SlimeContainer && presenter.GroundContainer);
  Ref<puddle::SceneObject> rocket = Catalog().Instantiate(presenter.hanabiStart, presenter.SlimeContainer);
  auto* start = rocket->GetComponent<View::Game::hanabiStart>();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(start->audioSource && start->audioSource->Clip());
  EXPECT_EQ(start->audioSource->Clip(), Model::MasterData::Current()->LaunchSound);
  // A rocket can fly from the bottom of the tallest phone to its top: its style keeps going.
  for (const auto& style : start->hanabiStartTimeline) {
    SCOPED_TRACE(style->Owner().Path());
    EXPECT_EQ(style->ExtrapolationMode(), puddle::DirectorWrapMode::Loop);
  }
}

TEST_F(Game14ContentTest, EveryBurstPatternEndsByItselfWithASound) {
  auto& presenter = The<Presenter::GamePresenter>();
  Ref<puddle::SceneObject> burst = Catalog().Instantiate(presenter.hanabiBloom, presenter.SlimeContainer);
  auto* bloom = burst->GetComponent<View::Game::hanabiBloom>();
  ASSERT_NE(bloom, nullptr);
  for (int style = 0; style < View::Game::hanabiBloom::kStyleCount; ++style) {
    for (const auto& pattern : bloom->Patterns(style)) {
      SCOPED_TRACE(pattern->Owner().Path());
      // Its stop removes the burst: a pattern that held or looped would stay on the sky.
      EXPECT_EQ(pattern->ExtrapolationMode(), puddle::DirectorWrapMode::None);
      EXPECT_GT(pattern->Duration(), 0.5);
      EXPECT_LT(pattern->Duration(), 4.0);
      bool sound = false, shown = false;
      for (const auto& track : pattern->PlayableAsset()->Definition()->tracks) {
        sound = sound || (track.type == puddle::TrackType::Audio && !track.clips.empty());
        shown = shown || ((track.type == puddle::TrackType::Control || track.type == puddle::TrackType::Animation) &&
                          !track.clips.empty());
      }
      EXPECT_TRUE(sound);
      EXPECT_TRUE(shown);
    }
  }
}

}  // namespace
}  // namespace Quibblo::Game14
