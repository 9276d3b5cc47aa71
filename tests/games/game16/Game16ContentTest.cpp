// What game 16's code expects of its content: a template for every kind with the parts its kind
// needs, a blob template drawn only inside the mask, and a paint colour for every kind that is the
// colour the slime takes when it is finished.
#include <gtest/gtest.h>

#include "engine/content/Catalog.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "games/game16/model/MasterData.hpp"
#include "games/game16/presenter/GamePresenter.hpp"
#include "games/game16/view/game/Slime.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game16 {
namespace {

using Model::SlimeType;

class Game16ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game16ContentTest() {
    Catalog().LoadAssetObject("MasterDataContainer");
    LoadScene("Game16");
    Frames(1);
    presenter = &The<Presenter::GamePresenter>();
    master = Model::MasterData::Current();
  }
  Presenter::GamePresenter* presenter = nullptr;
  puddle::Ref<Model::MasterData> master;
};

TEST_F(Game16ContentTest, EveryKindHasATemplateWithThePartsItsKindNeeds) {
  for (SlimeType type : Trellin::EnumUtility::GetValues<SlimeType>()) {
    SCOPED_TRACE(puddle::EnumName(type));
    puddle::Ref<puddle::SceneObject> made = Catalog().Instantiate(presenter->SlimePrefabList[type]);
    ASSERT_TRUE(made);
    auto* slime = made->GetComponent<View::Game::Slime>();
    ASSERT_NE(slime, nullptr);
    ASSERT_TRUE(slime->body && slime->body->Sprite());
    ASSERT_TRUE(slime->paintControll);
    const View::Game::PaintControl& paint = *slime->paintControll;
    ASSERT_TRUE(paint.mask && paint.PaintParent);
    EXPECT_FALSE(paint.mask->Owner().ActiveSelf()) << "the mask is drawn only while the slime is painted";
    ASSERT_TRUE(slime->CompleteAnimation && slime->CompleteAnimation->PlayableAsset());
    if (Model::IsColorKind(type)) {
      EXPECT_TRUE(slime->slimeColorRenderer);
    } else {
      EXPECT_FALSE(slime->FizzetObjects.empty());
      EXPECT_FALSE(slime->FizzetObjectsLight.empty());
      EXPECT_FALSE(slime->FizzetEyeLineObjects.empty());
    }
    puddle::Destroy(made);
  }
}

TEST_F(Game16ContentTest, ABlobShowsOnlyInsideTheMask) {
  puddle::Ref<puddle::SceneObject> blob = Catalog().Instantiate(presenter->ActiveSlime()->paintControll->PaintPrefab);
  ASSERT_TRUE(blob);
  auto renderers = blob->GetComponentsInChildren<puddle::SpriteRenderer>(true);
  ASSERT_FALSE(renderers.empty());
  for (auto* r : renderers) EXPECT_EQ(r->MaskInteraction(), puddle::SpriteMaskInteraction::VisibleInsideMask);
}

// The paint is the colour the slime turns: the body colour of the colour table for the colour
// kinds; opaque for every kind.
TEST_F(Game16ContentTest, EachKindPaintsInTheColourItTurns) {
  ASSERT_TRUE(master);
  for (SlimeType type : Trellin::EnumUtility::GetValues<SlimeType>()) {
    SCOPED_TRACE(puddle::EnumName(type));
    ASSERT_TRUE(master->PaintColor.ContainsKey(type));
    EXPECT_EQ(master->PaintColor[type].a, 1.0f);
    if (!Model::IsColorKind(type)) continue;
    puddle::Ref<puddle::SceneObject> made = Catalog().Instantiate(presenter->SlimePrefabList[type]);
    auto* slime = made->GetComponent<View::Game::Slime>();
    slime->Reset(type);
    slime->Complete();
    EXPECT_EQ(slime->body->Color(), master->PaintColor[type]) << "the finished body is not the paint's colour";
    puddle::Destroy(made);
  }
  EXPECT_TRUE(master->TapSound);
  EXPECT_TRUE(master->SE_ShowTransition);
}

}  // namespace
}  // namespace Quibblo::Game16
