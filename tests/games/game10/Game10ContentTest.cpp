// What game 10's code expects of its content: every balloon with its slime and its four players
// (the pop ends, the idles loop), the set's timelines bound and ending, and a call for every colour
// a set can draw.
#include <gtest/gtest.h>

#include <set>

#include "games/game10/model/MasterData.hpp"
#include "games/game10/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "tests/games/support/TimelineChecks.hpp"

namespace Quibblo::Game10 {
namespace {

// Checks the loaded scene and its master data against what the game relies on, without a single
// tap. GoogleTest builds a new fixture for each test, so both start from their own load of the
// scene, and the presenter can be looked up only after that load. One test walks from the
// presenter to the balloons and their timelines; the other holds the colour list against the
// number of balloons, the voices and the renderer.
class Game10ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game10ContentTest() {
    LoadScene("Game10");
    presenter = &The<Presenter::GamePresenter>();
  }
  // A null player ends only this helper, since a fatal assertion returns from the function it
  // stands in; the calling test goes on. Each timeline problem becomes its own failure, so one run
  // lists them all.
  static void ExpectBoundAndEnding(const puddle::Ref<puddle::PlayableDirector>& player, puddle::DirectorWrapMode mode) {
    ASSERT_TRUE(player);
    EXPECT_EQ(player->ExtrapolationMode(), mode) << player->Owner().Name();
    for (const auto& problem : GamesTesting::TimelineProblems(player)) ADD_FAILURE() << problem;
  }
  puddle::Ref<Presenter::GamePresenter> presenter;
};

TEST_F(Game10ContentTest, EveryBalloonHasItsSlimeAndItsFourPlayers) {
  ASSERT_TRUE(presenter->balloonObjectCollection && presenter->soundManager && presenter->soundManager->audioSource);
  const auto& balloons = presenter->balloonObjectCollection->balloonObjects;
  ASSERT_GE(balloons.size(), 2u);
  std::set<puddle::SceneObject*> owners;
  for (const auto& b : balloons) {
    ASSERT_TRUE(b);
    SCOPED_TRACE(b->Owner().Name());
    owners.insert(&b->Owner());
    ASSERT_TRUE(b->slime && b->slime->slimeColorRenderer);
    std::set<puddle::SceneObject*> players;
    for (const auto& p : {b->BalloonDefault, b->BalloonBreak}) ExpectBoundAndEnding(p, puddle::DirectorWrapMode::None);
    for (const auto& p : {b->BalloonWait, b->BalloonSlimeWait}) ExpectBoundAndEnding(p, puddle::DirectorWrapMode::Loop);
    for (const auto& p : {b->BalloonDefault, b->BalloonWait, b->BalloonBreak, b->BalloonSlimeWait}) players.insert(&p->Owner());
    EXPECT_EQ(players.size(), 4u);  // each player on its own object: deactivating one leaves the others
  }
  // A balloon listed twice adds its owner once: five entries with one repeat give 4 against 5.
  EXPECT_EQ(owners.size(), balloons.size());
  ExpectBoundAndEnding(presenter->BalloonMoveIn, puddle::DirectorWrapMode::None);
  ExpectBoundAndEnding(presenter->BalloonMoveOut, puddle::DirectorWrapMode::None);
}

TEST_F(Game10ContentTest, EnoughColoursEachOnceAndACallAndAPaintForEach) {
  auto master = Model::MasterData::Current();
  ASSERT_TRUE(master);
  const auto& balloons = presenter->balloonObjectCollection->balloonObjects;
  // With fewer colours than balloons the draw falls back on LightBlue: three colours for five
  // balloons would give two LightBlue extras.
  EXPECT_GE(master->slimeColors.size(), balloons.size());
  // A repeated entry shrinks the set below the list's size; the draw would hand that colour out
  // twice.
  EXPECT_EQ(std::set<Common::Slime::SlimeColor>(master->slimeColors.begin(), master->slimeColors.end()).size(),
            master->slimeColors.size());
  EXPECT_TRUE(master->SE_TapButton && master->SE_BrokenBalloon);
  for (auto colour : master->slimeColors) {
    EXPECT_TRUE(master->SlimeVoice[colour]) << puddle::EnumName(colour);
    EXPECT_NO_THROW(balloons[0]->slime->slimeColorRenderer->SetColor(colour)) << puddle::EnumName(colour);
  }
}

}  // namespace
}  // namespace Quibblo::Game10
