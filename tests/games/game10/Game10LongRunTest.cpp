// Game 10 played for a long while: taps on the balloons, taps and drags anywhere, two fingers at
// once. Sets keep being popped and
// replaced, the game never hangs in a state without a tappable balloon for long, and the scene
// does not grow.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.hpp"
#include "games/game10/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game10 {
namespace {

constexpr int kFrames = GamesTesting::kLongRunFrames;

class Game10LongRunTest : public GamesTesting::GameSceneWorld {};

TEST_F(Game10LongRunTest, SetsKeepComingWhateverTheChildDoes) {
  LoadScene("Game10");
  Frames(2);
  const puddle::Ref<Presenter::GamePresenter> game = &The<Presenter::GamePresenter>();
  int sets = 0;
  game->BalloonMoveIn->StoppedAsObservable().Subscribe([&](const auto&) { ++sets; }).AddTo(*game);
  const size_t partsAtStart = ScenePartCount();
  size_t mostParts = partsAtStart;
  const auto& balloons = game->balloonObjectCollection->balloonObjects;
  auto pointOf = [&](size_t i) { return puddle::ScreenPointOf(balloons[i]->OwnerRef()).value_or(puddle::Vector2{}); };

  puddle::RandomGenerator child(7);
  int framesWithoutATappableBalloon = 0, longestWithout = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    const int roll = child.NextInt(100);
    if (roll < 6) {  // a balloon
      const puddle::Vector2 at = pointOf(static_cast<size_t>(child.NextInt(static_cast<int>(balloons.size()))));
      puddle::Input::InjectFingerDown(0, at);
      Frames(1);
      puddle::Input::InjectFingerUp(0, at);
      frame += 1;
    } else if (roll < 8) {  // anywhere, sometimes dragged across the screen
      const puddle::Vector2 at{static_cast<float>(child.NextInt(1278)), static_cast<float>(child.NextInt(2048))};
      puddle::Input::InjectFingerDown(0, at);
      Frames(1);
      puddle::Input::InjectFingerMove(0, {at.x + 200, at.y - 300});
      Frames(1);
      puddle::Input::InjectFingerUp(0, {at.x + 200, at.y - 300});
      frame += 2;
    } else if (roll == 8) {  // two fingers on two balloons in the same frame
      const size_t a = static_cast<size_t>(child.NextInt(5)), b = (a + 1 + static_cast<size_t>(child.NextInt(4))) % 5;
      puddle::Input::InjectFingerDown(0, pointOf(a));
      puddle::Input::InjectFingerDown(1, pointOf(b));
      Frames(1);
      puddle::Input::InjectFingerUp(0, pointOf(a));
      puddle::Input::InjectFingerUp(1, pointOf(b));
      frame += 1;
    }
    Frames(1);
    const bool tappable = std::any_of(balloons.begin(), balloons.end(), [](const auto& b) { return b->TapEnabled(); });
    framesWithoutATappableBalloon = tappable ? 0 : framesWithoutATappableBalloon + 1;
    longestWithout = std::max(longestWithout, framesWithoutATappableBalloon);
    if (frame % 100 == 0) mostParts = std::max(mostParts, ScenePartCount());
  }
  // The longest wait for a balloon: the last pop, the longest call, the move-out and the move-in.
  EXPECT_LE(longestWithout, 6 * 60);
  EXPECT_GE(sets, kFrames / 60 / 20);  // a new set at least every twenty seconds
  EXPECT_EQ(mostParts, partsAtStart);  // nothing piles up while playing
}

}  // namespace
}  // namespace Quibblo::Game10
