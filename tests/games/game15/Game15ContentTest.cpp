// What game 15's code expects of its content: each of the four templates is a slime container
// with specks that take taps and wipe away, the ordinary slime can be coloured, and the master
// data names the sounds and the jingle.
#include <gtest/gtest.h>

#include <string>

#include "engine/timeline/PlayableDirector.hpp"
#include "games/game15/model/MasterData.hpp"
#include "games/game15/presenter/GamePresenter.hpp"
#include "games/game15/view/game/SlimeContainer.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game15 {
namespace {

class Game15ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game15ContentTest() {
    Catalog().LoadAssetObject("MasterDataContainer");
    LoadScene("Game15");
    Frames(1);
    presenter = &The<Presenter::GamePresenter>();
  }
  Presenter::GamePresenter* presenter = nullptr;
};

TEST_F(Game15ContentTest, EveryTemplateIsASlimeWithSpecksThatWipeAway) {
  for (const std::string& address : {presenter->SlimeContainer, presenter->FizzetSlimeContainer, presenter->DrosselSlimeContainer,
                                     presenter->CrovanSlimeContainer}) {
    SCOPED_TRACE(address);
    puddle::Ref<puddle::SceneObject> made = Catalog().Instantiate(address);
    ASSERT_TRUE(made);
    auto* container = made->GetComponent<View::Game::SlimeContainer>();
    ASSERT_NE(container, nullptr);
    ASSERT_TRUE(container->slime && container->slime->dustControll);
    ASSERT_TRUE(container->slime->Complete && container->slime->Complete->PlayableAsset());
    EXPECT_TRUE(container->slime->slimeColorRenderer);
    for (const auto& dust : container->slime->dustControll->dusts) {
      ASSERT_TRUE(dust);
      EXPECT_TRUE(dust->spriteRenderer && dust->spriteRenderer->Sprite());
      EXPECT_TRUE(dust->DustCollider);
      ASSERT_TRUE(dust->TapAnimation && dust->TapAnimation->PlayableAsset());
    }
    puddle::Destroy(made);
  }
}

TEST_F(Game15ContentTest, TheMasterDataNamesTheSoundsAndTheJingle) {
  auto master = Model::MasterData::Current();
  ASSERT_TRUE(master);
  EXPECT_TRUE(master->TapSound);
  EXPECT_TRUE(master->SE_CleanUp);
  EXPECT_TRUE(master->ME_ShowFinish);
}

}  // namespace
}  // namespace Quibblo::Game15
