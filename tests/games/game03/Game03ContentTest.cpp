// What game 3's code expects of its content: boxes numbered by their place in both rows, the
// triggers and states the code fires, opening animations that call WillOpen before DidOpen, and
// tables the interactor finds complete.
#include <gtest/gtest.h>

#include "engine/anim/AnimationAssets.hpp"
#include "games/game03/interactor/GameInteractor.hpp"
#include "games/game03/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game03 {
namespace {

using Model::AreaType;
using View::Game::Box;

// Every test gets a freshly loaded scene from the constructor, so the two references point at live
// components before the test body starts.
class Game03ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game03ContentTest() {
    LoadScene("Game03");
    presenter = &The<Presenter::GamePresenter>();
    interactor = &The<Interactor::GameInteractor>();
  }
  puddle::Ref<Presenter::GamePresenter> presenter;
  puddle::Ref<Interactor::GameInteractor> interactor;
};

TEST_F(Game03ContentTest, BothRowsNumberTheirBoxesByPlace) {
  auto areas = presenter->areaDictionary.ToDictionary();
  // Both rows must be present before their box counts are compared, since the next line
  // dereferences the two entries.
  ASSERT_TRUE(areas[AreaType::AreaPlay] && areas[AreaType::AreaTransition]);
  EXPECT_EQ(areas[AreaType::AreaPlay]->BoxCount(), areas[AreaType::AreaTransition]->BoxCount());
  for (auto& [type, area] : areas) {
    EXPECT_EQ(area->AreaType(), type);
    // Index and list position have to agree: the scenario tests look up a box's drawn content by
    // its place in the row.
    for (int i = 0; i < area->BoxCount(); ++i) {
      ASSERT_TRUE(area->boxList[static_cast<size_t>(i)]);
      EXPECT_EQ(area->boxList[static_cast<size_t>(i)]->Index(), i) << puddle::EnumName(type);
    }
  }
}

TEST_F(Game03ContentTest, PlayBoxesOpenWithWillOpenBeforeDidOpen) {
  const auto play = presenter->areaDictionary[AreaType::AreaPlay];
  for (const auto& box : play->boxList) {
    SCOPED_TRACE(box->Index());
    ASSERT_TRUE(box->animator && box->animator->Controller());
    const auto& def = *box->animator->Controller()->Definition();
    // Each name has to exist twice, as a parameter the code can set and as a state of layer 0 that
    // the scenario tests read back.
    for (const char* name : {Box::AnimatorParameter::OpenItem, Box::AnimatorParameter::OpenMimic, Box::AnimatorParameter::Close,
                             Box::AnimatorParameter::Wait}) {
      EXPECT_GE(def.FindParameter(name), 0) << name;
      EXPECT_GE(def.FindState(0, name), 0) << name;
    }
    for (const char* open : {Box::AnimatorParameter::OpenItem, Box::AnimatorParameter::OpenMimic}) {
      const auto& clip = def.layers[0].states[static_cast<size_t>(def.FindState(0, open))].clip;
      ASSERT_TRUE(clip);
      EXPECT_FALSE(clip->Loop());
      // The value -1 marks an event not found, so a missing one fails the checks below. With
      // WillOpen at 0.4 and no DidOpen, for instance, -1 > 0.4 is false.
      float willOpen = -1, didOpen = -1;
      for (const auto& e : clip->Events()) {
        if (e.function == "WillOpen") willOpen = e.time;
        if (e.function == "DidOpen") didOpen = e.time;
      }
      EXPECT_GE(willOpen, 0.0f) << open;
      EXPECT_GT(didOpen, willOpen) << open;
      EXPECT_LE(didOpen, clip->Length()) << open;
    }
    // Game03ScenarioTest reads a box's body colour from the first entry of this list, so it may
    // not be empty.
    EXPECT_FALSE(box->colorItemDictionary[Model::BoxColorItem::Color].empty());
  }
}

TEST_F(Game03ContentTest, TheInteractorFindsItsTablesComplete) {
  // Comparing with an empty list, instead of testing for emptiness, makes a failure print what the
  // interactor complained about.
  EXPECT_EQ(interactor->CheckContent(), std::vector<std::string>{});
}

}  // namespace
}  // namespace Quibblo::Game03
