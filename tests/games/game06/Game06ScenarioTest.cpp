// Game 6 as the child plays it: the real scene, headless, with taps on the kana buttons and the slime.
#include <gtest/gtest.h>

#include "games/game06/interactor/GameInteractor.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game06 {
namespace {

class Game06ScenarioTest : public GamesTesting::GameSceneWorld {};

}  // namespace
}  // namespace Quibblo::Game06
