// What game 17's code expects of its content: one drum of each kind with its bounce, the slime's six
// timelines on their own objects (the idle loops, every action ends by itself, since its end brings
// the idle back), and a sound for every drum.
#include <gtest/gtest.h>

#include <set>

#include "games/game17/model/MasterData.hpp"
#include "games/game17/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "tests/games/support/TimelineChecks.hpp"

namespace Quibblo::Game17 {
namespace {

class Game17ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game17ContentTest() { LoadScene("Game17"); }
  static void ExpectBound(const puddle::Ref<puddle::PlayableDirector>& player) {
    for (const auto& problem : GamesTesting::TimelineProblems(player)) ADD_FAILURE() << problem;
  }
};

TEST_F(Game17ContentTest, TheSlimeHasItsSixTimelinesOnTheirOwnObjects) {
  auto& presenter = The<Presenter::GamePresenter>();
  ASSERT_TRUE(presenter.slime && presenter.soundManager && presenter.soundManager->audioSource);
  const auto& s = *presenter.slime;
  std::set<const puddle::SceneObject*> objects;
  for (const auto& player : {s.SlimeWaitTimeline, s.SlimeTaikoTimeline, s.SlimeTaikoTimeline_Left, s.SlimeTaikoTimeline_Right,
                             s.SlimeSquareTimeline, s.SlimeGizagizaTimeline}) {
    ASSERT_TRUE(player);
    SCOPED_TRACE(player->Owner().Name());
    EXPECT_EQ(player->ExtrapolationMode(),
              player == s.SlimeWaitTimeline ? puddle::DirectorWrapMode::Loop : puddle::DirectorWrapMode::None);
    EXPECT_TRUE(objects.insert(&player->Owner()).second) << "two timelines share an object";
    // Hiding a timeline must not hide the slime.
    EXPECT_FALSE(&player->Owner() == &s.Owner() || s.Owner().IsChildOf(player->Owner()));
    ExpectBound(player);
  }
}

TEST_F(Game17ContentTest, EveryDrumIsThereOnceWithItsBounceAndItsSound) {
  auto& presenter = The<Presenter::GamePresenter>();
  auto master = Model::MasterData::Current();
  ASSERT_TRUE(master && presenter.taikoCollection);
  std::set<Model::TaikoType> types;
  for (const auto& taiko : presenter.taikoCollection->taikoList) {
    ASSERT_TRUE(taiko && taiko->TaikoClickedTimeline);
    EXPECT_TRUE(types.insert(taiko->Type()).second) << "two drums of one kind";
    EXPECT_EQ(taiko->TaikoClickedTimeline->ExtrapolationMode(), puddle::DirectorWrapMode::None);
    ExpectBound(taiko->TaikoClickedTimeline);
    EXPECT_TRUE(master->TaikoSoundClips[taiko->Type()]) << puddle::EnumName(taiko->Type());
  }
  EXPECT_EQ(types.size(), 3u);
  for (const auto& voice : master->slimeVoices) EXPECT_TRUE(voice);
}

}  // namespace
}  // namespace Quibblo::Game17
