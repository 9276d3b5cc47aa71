// Game 4 as the child plays it: the real scene, headless, with taps on the slimes.
#include <gtest/gtest.h>

#include "games/game04/interactor/GameInteractor.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game04 {
namespace {

class Game04ScenarioTest : public GamesTesting::GameSceneWorld {};

TEST_F(Game04ScenarioTest, TheSceneLoads) {
  LoadScene("Game04");
  Frames(2);
  EXPECT_NO_THROW(The<Interactor::GameInteractor>());
}

}  // namespace
}  // namespace Quibblo::Game04
