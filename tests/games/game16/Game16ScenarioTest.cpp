// Game 16 as the child plays it: the real scene, headless.
#include <gtest/gtest.h>

#include "games/game16/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game16 {
namespace {

class Game16ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  Game16ScenarioTest() { LoadScene("Game16"); }
};

TEST_F(Game16ScenarioTest, Starts) {
  Frames(2);
  EXPECT_TRUE(The<Presenter::GamePresenter>().ActiveSlime());
}

}  // namespace
}  // namespace Quibblo::Game16
