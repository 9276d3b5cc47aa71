// What game 9's code expects of its content: a dish at every place with a picture for its food,
// an idle and a feeding timeline for every place (idles loop, the others end), every track bound,
// a level text, and stage numbers that make a stage.
#include <gtest/gtest.h>

#include <set>

#include "games/game09/model/MasterData.hpp"
#include "games/game09/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "tests/games/support/TimelineChecks.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game09 {
namespace {

class Game09ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game09ContentTest() {
    LoadScene("Game09");
    presenter = &The<Presenter::GamePresenter>();
  }
  static void ExpectBound(const puddle::Ref<puddle::PlayableDirector>& player, puddle::DirectorWrapMode mode) {
    ASSERT_TRUE(player);
    EXPECT_EQ(player->ExtrapolationMode(), mode) << player->Owner().Name();
    for (const auto& problem : GamesTesting::TimelineProblems(player)) ADD_FAILURE() << problem;
  }
  puddle::Ref<Presenter::GamePresenter> presenter;
};

TEST_F(Game09ContentTest, EveryPlaceHasADishAndItsTimelines) {
  auto master = Model::MasterData::Current();
  ASSERT_TRUE(master && presenter->foodCollection && presenter->slimeLevelWindow && presenter->soundManager);
  std::set<Model::FoodPosition> places;
  std::set<Model::FoodType> kinds;
  for (const auto& food : presenter->foodCollection->foods) {
    ASSERT_TRUE(food && food->spriteRenderer);
    places.insert(food->GetFoodPosition());
    kinds.insert(food->foodType);
    EXPECT_TRUE(master->FoodSprites[food->foodType]) << puddle::EnumName(food->foodType);
    EXPECT_EQ(food->spriteRenderer->Sprite().Get(), master->FoodSprites[food->foodType].Get());
  }
  for (auto position : Trellin::EnumUtility::GetValues<Model::FoodPosition>()) {
    SCOPED_TRACE(puddle::EnumName(position));
    EXPECT_TRUE(places.count(position));
    ExpectBound(presenter->FoodWaitTimelines[position], puddle::DirectorWrapMode::Loop);
    ExpectBound(presenter->FoodClickedTimelines[position], puddle::DirectorWrapMode::None);
  }
  EXPECT_EQ(kinds.size(), 3u);  // vegetables, fish and meat
  ExpectBound(presenter->SlimeLevelUP, puddle::DirectorWrapMode::None);
  ExpectBound(presenter->NextStageOnLevelMax, puddle::DirectorWrapMode::None);
  // The label is reset 3.9 s into the slide, before the slide ends.
  EXPECT_GT(presenter->NextStageOnLevelMax->Duration(), Presenter::GamePresenter::kSlideToReset);
  ASSERT_TRUE(presenter->MainWindow && presenter->NextWindow && presenter->slimeLevelWindow->LevelText);
}

TEST_F(Game09ContentTest, TheNumbersMakeAStage) {
  auto master = Model::MasterData::Current();
  ASSERT_TRUE(master);
  EXPECT_GE(master->NeedFoodCount, 1);
  EXPECT_LT(master->DefaultSlimeLevel, master->MaxSlimeLevel);
  EXPECT_TRUE(master->ME_LevelUp && master->SE_ShowTransition);
}

}  // namespace
}  // namespace Quibblo::Game09
