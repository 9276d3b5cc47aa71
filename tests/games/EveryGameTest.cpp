// What every mini-game of the build owes the rest, checked for each game found in the tree: its
// scene loads and plays a few seconds without an error, and its master data is in the container
// under its own number.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "games/EveryGame.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Setting/MasterDataContainer.hpp"

namespace Quibblo::GamesTesting {
namespace {

class EveryGameTest : public GameSceneWorld {
 protected:
  EveryGameTest() {
    puddle::Log::SetSink([this](puddle::LogLevel level, std::string_view message) {
      if (level >= puddle::LogLevel::Error) errors.emplace_back(message);
    });
  }
  ~EveryGameTest() override { puddle::Log::ResetSink(); }
  std::vector<std::string> errors;
};

TEST_F(EveryGameTest, TheBuildHasGames) { EXPECT_FALSE(slime::GameNumbersInBuild().empty()); }

TEST_F(EveryGameTest, EachSceneLoadsAndPlaysWithoutAnError) {
  for (int number : slime::GameNumbersInBuild()) {
    const std::string scene = slime::GameSceneName(number);
    SCOPED_TRACE(scene);
    errors.clear();
    ASSERT_TRUE(Catalog().Contains(scene)) << "content/games/game" << scene.substr(4) << "/ has no " << scene << ".scene.json";
    LoadScene(scene);
    ASSERT_NE(Engine().ActiveScene(), nullptr);
    EXPECT_EQ(Engine().ActiveScene()->Name(), scene);
    Seconds(3);
    EXPECT_EQ(errors, std::vector<std::string>{});
  }
}

TEST_F(EveryGameTest, EachGameHasItsMasterDataUnderItsOwnNumber) {
  Catalog().LoadAssetObject("MasterDataContainer");
  auto container = Trellin::MasterDataContainer::Current();
  ASSERT_TRUE(container);
  std::map<int, std::vector<std::string>> byNumber;
  for (const auto& entry : container->MasterDataList()) byNumber[entry->GameId()].push_back(entry->Address());
  for (int number : slime::GameNumbersInBuild()) {
    const std::string address = slime::GameSceneName(number) + "MasterData";
    EXPECT_EQ(byNumber[number], std::vector<std::string>{address}) << "game " << number;
    byNumber.erase(number);
  }
  EXPECT_TRUE(byNumber.empty()) << "master data of a game the build does not hold, first: game "
                                << (byNumber.empty() ? 0 : byNumber.begin()->first);
}

}  // namespace
}  // namespace Quibblo::GamesTesting
