// Game 5 as the child plays it: the real scene, headless, with taps on the items and the slime.
#include <gtest/gtest.h>

#include "games/game05/interactor/GameInteractor.hpp"
#include "games/game05/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game05 {
namespace {

class Game05ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  void Open() {
    LoadScene("Game05");
    Frames(2);
  }
};

TEST_F(Game05ScenarioTest, Opens) {
  Open();
  EXPECT_TRUE(The<Presenter::GamePresenter>().slime);
}

}  // namespace
}  // namespace Quibblo::Game05
