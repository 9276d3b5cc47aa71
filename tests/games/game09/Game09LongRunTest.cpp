// Game 9 played for a long while: taps on the dishes (often several at once), taps and drags
// anywhere. The slime keeps levelling up, stages keep sliding on, no dish stays without taps for
// long, and the scene does not grow.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.hpp"
#include "games/game09/model/GameStateService.hpp"
#include "games/game09/model/MasterData.hpp"
#include "games/game09/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Core/ServiceContainer.hpp"

namespace Quibblo::Game09 {
namespace {

constexpr int kFrames = GamesTesting::kLongRunFrames;

class Game09LongRunTest : public GamesTesting::GameSceneWorld {};

TEST_F(Game09LongRunTest, LevelsAndStagesKeepComingWhateverTheChildDoes) {
  LoadScene("Game09");
  Frames(2);
  const puddle::Ref<Presenter::GamePresenter> game = &The<Presenter::GamePresenter>();
  auto& state = Trellin::ServiceContainer::Current()->Resolve<Model::GameStateService>();
  int levelUps = 0, stages = 0;
  game->SlimeLevelUP->StoppedAsObservable().Subscribe([&](const auto&) { ++levelUps; }).AddTo(*game);
  game->NextStageOnLevelMax->StoppedAsObservable().Subscribe([&](const auto&) { ++stages; }).AddTo(*game);
  const size_t partsAtStart = ScenePartCount();
  size_t mostParts = partsAtStart;
  const auto& foods = game->foodCollection->foods;
  auto pointOf = [&](size_t i) { return puddle::ScreenPointOf(foods[i]->OwnerRef()).value_or(puddle::Vector2{}); };

  puddle::RandomGenerator child(9);
  int framesWithoutATappableDish = 0, longestWithout = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    const int roll = child.NextInt(100);
    if (roll < 5) {  // a dish
      const puddle::Vector2 at = pointOf(static_cast<size_t>(child.NextInt(static_cast<int>(foods.size()))));
      puddle::Input::InjectFingerDown(0, at);
      Frames(1);
      puddle::Input::InjectFingerUp(0, at);
      frame += 1;
    } else if (roll < 7) {  // anywhere, dragged
      const puddle::Vector2 at{static_cast<float>(child.NextInt(1278)), static_cast<float>(child.NextInt(2048))};
      puddle::Input::InjectFingerDown(0, at);
      Frames(1);
      puddle::Input::InjectFingerMove(0, {at.x - 150, at.y + 250});
      Frames(1);
      puddle::Input::InjectFingerUp(0, {at.x - 150, at.y + 250});
      frame += 2;
    } else if (roll == 7) {  // every dish at once with three fingers
      for (int f = 0; f < 3; ++f) puddle::Input::InjectFingerDown(f, pointOf(static_cast<size_t>(f)));
      Frames(1);
      for (int f = 0; f < 3; ++f) puddle::Input::InjectFingerUp(f, pointOf(static_cast<size_t>(f)));
      frame += 1;
    }
    Frames(1);
    const bool tappable =
        !state.IsLevelMax() && std::any_of(foods.begin(), foods.end(), [](const auto& f) { return f->EnableTap(); });
    framesWithoutATappableDish = tappable ? 0 : framesWithoutATappableDish + 1;
    longestWithout = std::max(longestWithout, framesWithoutATappableDish);
    if (frame % 100 == 0) mostParts = std::max(mostParts, ScenePartCount());
    ASSERT_GE(state.GetSlimeFoodCount(), 0);
    ASSERT_LE(state.GetSlimeLevel(), Model::MasterData::Current()->MaxSlimeLevel);
  }
  // The longest wait: the top level's level-up, the pause before the slide and the slide itself.
  EXPECT_LE(longestWithout, 10 * 60);
  EXPECT_GE(levelUps, kFrames / 60 / 15);
  if (kFrames >= 20000) {
    EXPECT_GE(stages, 1);
  }
  EXPECT_EQ(mostParts, partsAtStart);
}

}  // namespace
}  // namespace Quibblo::Game09
