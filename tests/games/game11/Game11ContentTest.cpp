// What game 11's code expects of its content: one bell per note, each with its three movements on
// their own objects and in the wrap modes the code relies on, and a note clip for every bell.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/timeline/TimelineLint.hpp"
#include "games/game11/model/MasterData.hpp"
#include "games/game11/presenter/GamePresenter.hpp"
#include "games/game11/view/game/HandbellCollection.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game11 {
namespace {

class Game11ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game11ContentTest() { LoadScene("Game11"); }
};

TEST_F(Game11ContentTest, EveryNoteHasOneBellWithItsThreeMovements) {
  auto& presenter = The<Presenter::GamePresenter>();
  ASSERT_TRUE(presenter.handbellCollection && presenter.soundManager && presenter.soundManager->audioSource);
  std::set<Model::HandbellPitch> pitches;
  for (const auto& bell : presenter.handbellCollection->handbellList) {
    ASSERT_TRUE(bell);
    SCOPED_TRACE(bell->Owner().Name());
    EXPECT_TRUE(pitches.insert(bell->Pitch()).second) << "a second bell rings the same note";
    // The release's stop brings the idle back, so it must end by itself; the press holds its last
    // pose while the finger stays; the idle loops.
    const std::pair<puddle::Ref<puddle::PlayableDirector>, puddle::DirectorWrapMode> movements[] = {
        {bell->HandbellTimelinePress, puddle::DirectorWrapMode::Hold},
        {bell->HandbellTimelineRelease, puddle::DirectorWrapMode::None},
        {bell->HandbellTimelineWait, puddle::DirectorWrapMode::Loop}};
    std::set<const puddle::SceneObject*> objects;
    for (const auto& [player, mode] : movements) {
      ASSERT_TRUE(player && player->PlayableAsset());
      EXPECT_EQ(player->ExtrapolationMode(), mode);
      EXPECT_TRUE(objects.insert(&player->Owner()).second) << "two movements share an object";
      // Hiding a movement must not hide the bell.
      EXPECT_FALSE(bell->Owner().IsChildOf(player->Owner()) || &bell->Owner() == &player->Owner());
      std::map<std::string, puddle::SceneObject*> bindings;
      for (const auto& track : player->PlayableAsset()->Definition()->tracks)
        bindings[track.name] = player->GetGenericBinding(track.name).Get();
      for (const auto& problem : puddle::LintTimeline(*player->PlayableAsset()->Definition(), bindings)) ADD_FAILURE() << problem;
    }
  }
  EXPECT_EQ(pitches.size(), Trellin::EnumUtility::GetValues<Model::HandbellPitch>().size());
}

TEST_F(Game11ContentTest, EveryNoteHasAClip) {
  auto master = Model::MasterData::Current();
  ASSERT_TRUE(master);
  for (Model::HandbellPitch pitch : Trellin::EnumUtility::GetValues<Model::HandbellPitch>()) {
    EXPECT_TRUE(master->HandbellClips[pitch]) << puddle::EnumName(pitch);
  }
}

}  // namespace
}  // namespace Quibblo::Game11
