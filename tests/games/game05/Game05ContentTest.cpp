// What game 5's code expects of its content: the states and triggers it fires and waits for, an
// entry for every item in each table, colliders that the input blocker holds, and timelines whose
// tracks are all bound.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/AnimationLint.hpp"
#include "engine/physics/Collider2D.hpp"
#include "games/common/slime/SlimeNormalAnimator.hpp"
#include "games/game05/interactor/GameInteractor.hpp"
#include "games/game05/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "tests/games/support/TimelineChecks.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game05 {
namespace {

using Common::Slime::SlimeNormalShapeType;
using Model::ItemType;

// Checks the wiring of the loaded Game05 scene without tapping or stepping frames itself.
// GoogleTest builds a fresh fixture for each test, so the constructor loads the scene anew and
// then looks up the presenter and interactor that the tests read. The presenter's tables lead to
// items, timelines and the slime, while the interactor supplies the reactions and the enabled
// shapes. ExpectStates serves both the slime's animator and those of the items.
class Game05ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game05ContentTest() {
    LoadScene("Game05");
    presenter = &The<Presenter::GamePresenter>();
    interactor = &The<Interactor::GameInteractor>();
  }
  // The controller's problems, and each named state that is missing, loops (the code waits for its
  // end) or has no trigger of its name.
  static void ExpectStates(const puddle::Animator& animator, const std::vector<std::string>& awaited,
                           const std::vector<std::string>& held) {
    const auto& def = *animator.Controller()->Definition();
    for (const auto& problem : puddle::LintController(def, animator.Owner())) ADD_FAILURE() << problem;
    for (const auto& name : awaited) {
      const int state = def.FindState(0, name);
      // The state number indexes the states below, so a negative one has to stop here. The
      // assertion leaves only this helper: later names of the same call go unchecked, but the
      // calling test carries on.
      ASSERT_GE(state, 0) << name;
      EXPECT_GE(def.FindParameter(name), 0) << name;
      const auto& clip = def.layers[0].states[static_cast<size_t>(state)].clip;
      ASSERT_TRUE(clip) << name;
      EXPECT_FALSE(clip->Loop()) << name;
    }
    // Held states may loop, so their clips are not looked at; only the state and its trigger must
    // exist.
    for (const auto& name : held) {
      EXPECT_GE(def.FindState(0, name), 0) << name;
      EXPECT_GE(def.FindParameter(name), 0) << name;
    }
  }
  puddle::Ref<Presenter::GamePresenter> presenter;
  puddle::Ref<Interactor::GameInteractor> interactor;
};

TEST_F(Game05ContentTest, EveryItemHasItsViewItsTimelineAndItsReaction) {
  auto items = presenter->itemDictionary.ToDictionary();
  auto timelines = presenter->itemTypeTimelineDictionary.ToDictionary();
  auto reactions = interactor->itemSlimeAnimationPatternMapping.ToDictionary();
  // Walks the enum rather than the tables, so an item type added without table entries fails here.
  for (ItemType type : Trellin::EnumUtility::GetValues<ItemType>()) {
    SCOPED_TRACE(puddle::EnumName(type));
    ASSERT_TRUE(items[type]);
    // The key and the item's own type must agree; an item filed under Bell that calls itself
    // Maracas fails.
    EXPECT_EQ(items[type]->ItemType(), type);
    ASSERT_TRUE(items[type]->buttonSprite && items[type]->animator);
    EXPECT_EQ(items[type]->buttonSprite->animator.Get(), items[type]->animator.Get()) << "the tap squish plays on the item";
    ASSERT_TRUE(timelines[type]);
    EXPECT_EQ(reactions.count(type), 1u);
  }
}

TEST_F(Game05ContentTest, TheSlimeAndTheItemsHaveTheStatesTheCodeFiresAndAwaits) {
  ASSERT_TRUE(presenter->slime && presenter->slime->animator);
  std::vector<std::string> awaited{"Jump", "Laugh", "Read"};
  std::vector<std::string> held{"Wait", "Stop"};
  // Each enabled shape adds a change in each direction: Square needs NormalToSquare and
  // SquareToNormal, both with clips that end.
  for (auto shape : interactor->enabledSlimeShapeTypeList) {
    using Common::Slime::SlimeNormalAnimator;
    awaited.push_back(SlimeNormalAnimator::State::GetFromShapeType(SlimeNormalShapeType::Base, shape));
    awaited.push_back(SlimeNormalAnimator::State::GetFromShapeType(shape, SlimeNormalShapeType::Base));
  }
  ExpectStates(*presenter->slime->animator, awaited, held);
  for (const auto& [type, item] : presenter->itemDictionary.ToDictionary()) {
    SCOPED_TRACE(puddle::EnumName(type));
    ExpectStates(*item->animator, {"Tap"}, {"Wait", "Stop"});
  }
  ASSERT_TRUE(presenter->slime->slimeVoicePlayer);
  EXPECT_FALSE(presenter->slime->slimeVoicePlayer->AudioClipVoiceList().empty());
}

// While an action plays the blocker must hold every collider a child can tap.
TEST_F(Game05ContentTest, TheInputBlockerHoldsEveryTappableCollider) {
  auto& preventer = The<Trellin::EventPreventer>();
  // Compares collider addresses, so the list must hold this very component; an object without a
  // collider counts as not held.
  auto held = [&](puddle::SceneObject& object) {
    auto* collider = object.GetComponent<puddle::Collider2D>();
    return collider && std::any_of(preventer.Collider2Ds().begin(), preventer.Collider2Ds().end(),
                                   [&](const auto& c) { return c.Get() == collider; });
  };
  // An item's collider is looked for on its button sprite's object, the slime's on its own.
  for (const auto& [type, item] : presenter->itemDictionary.ToDictionary())
    EXPECT_TRUE(held(item->buttonSprite->Owner())) << puddle::EnumName(type);
  EXPECT_TRUE(held(presenter->slime->Owner()));
}

TEST_F(Game05ContentTest, ActionTimelinesEndAndHaveEveryTrackBound) {
  // Visits only the entries present, so a missing timeline goes unnoticed here; the item table
  // test catches that.
  for (const auto& [type, player] : presenter->itemTypeTimelineDictionary.ToDictionary()) {
    SCOPED_TRACE(puddle::EnumName(type));
    EXPECT_NE(player->ExtrapolationMode(), puddle::DirectorWrapMode::Loop);  // the code waits for the end
    for (const auto& problem : GamesTesting::TimelineProblems(player)) ADD_FAILURE() << problem;
  }
}

}  // namespace
}  // namespace Quibblo::Game05
