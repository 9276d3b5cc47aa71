// What game 1's code expects of its content: the slimes' states, triggers and end events, the
// layout and slime numbering, and a collider radius for every shape a slime can take.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/anim/AnimationLint.hpp"
#include "games/common/slime/SlimeNormalAnimator.hpp"
#include "games/game01/interactor/GameInteractor.hpp"
#include "games/game01/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game01 {
namespace {

using Common::Slime::SlimeNormalAnimator;
using Common::Slime::SlimeNormalShapeType;

class Game01ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game01ContentTest() {
    LoadScene("Game01");
    presenter = &The<Presenter::GamePresenter>();
    interactor = &The<Interactor::GameInteractor>();
  }
  puddle::Ref<Presenter::GamePresenter> presenter;
  puddle::Ref<Interactor::GameInteractor> interactor;
};

TEST_F(Game01ContentTest, LayoutsAndTheirSlimesAreNumberedFromZero) {
  std::vector<int> layouts;
  for (const auto& layout : presenter->layoutPatternList) {
    ASSERT_TRUE(layout);
    layouts.push_back(layout->Index());
    std::vector<int> slimes;
    for (const auto& slime : layout->slimeContainerList) slimes.push_back(slime->Index());
    std::sort(slimes.begin(), slimes.end());
    for (int i = 0; i < static_cast<int>(slimes.size()); ++i) EXPECT_EQ(slimes[static_cast<size_t>(i)], i) << "layout " << layout->Index();
  }
  std::sort(layouts.begin(), layouts.end());
  for (int i = 0; i < static_cast<int>(layouts.size()); ++i) EXPECT_EQ(layouts[static_cast<size_t>(i)], i);
}

TEST_F(Game01ContentTest, EveryShapeASlimeCanTakeHasAColliderRadius) {
  auto radii = interactor->slimeColliderRadiusDictionary.ToDictionary();
  EXPECT_TRUE(radii.count(SlimeNormalShapeType::Base));
  ASSERT_FALSE(interactor->slimeShapePatternList.empty());
  for (auto shape : interactor->slimeShapePatternList) {
    EXPECT_NE(shape, SlimeNormalShapeType::Base);
    EXPECT_TRUE(radii.count(shape)) << puddle::EnumName(shape);
  }
}

// Every slime's controller has the shared triggers and the shape changes, each change's clip calls
// the right receiver method with its shape at its end, and the receiver sits on the animator.
TEST_F(Game01ContentTest, ShapeChangeClipsReportTheirEndToTheReceiver) {
  using S = SlimeNormalShapeType;
  std::set<const puddle::ControllerDefinition*> checked;
  for (const auto& layout : presenter->layoutPatternList) {
    for (const auto& slime : layout->slimeContainerList) {
      ASSERT_TRUE(slime->animator && slime->animationEventReceiver && slime->collider && slime->rigidbody);
      EXPECT_EQ(&slime->animationEventReceiver->Owner(), &slime->animator->Owner());
      auto controller = slime->animator->Controller();
      ASSERT_TRUE(controller);
      const auto& def = *controller->Definition();
      for (const auto& problem : puddle::LintController(def, slime->animator->Owner())) ADD_FAILURE() << problem;
      if (!checked.insert(&def).second) continue;
      EXPECT_GE(def.FindParameter(SlimeNormalAnimator::Parameter::Wait), 0);
      EXPECT_GE(def.FindParameter(SlimeNormalAnimator::Parameter::Stop), 0);
      for (S shape : {S::Liquid, S::Spine, S::Square, S::Circle}) {
        for (bool away : {true, false}) {
          const std::string name = away ? SlimeNormalAnimator::State::GetFromShapeType(S::Base, shape)
                                        : SlimeNormalAnimator::State::GetFromShapeType(shape, S::Base);
          SCOPED_TRACE(name);
          EXPECT_GE(def.FindParameter(name), 0);
          int state = def.FindState(0, name);
          ASSERT_GE(state, 0);
          const auto& clip = def.layers[0].states[static_cast<size_t>(state)].clip;
          ASSERT_TRUE(clip);
          ASSERT_FALSE(clip->Loop());
          ASSERT_FALSE(clip->Events().empty());
          const auto& end = clip->Events().back();
          EXPECT_EQ(end.function, away ? "DispatchFromBaseEnd" : "DispatchToBaseEnd");
          EXPECT_FLOAT_EQ(end.time, clip->Length());
          ASSERT_TRUE(std::holds_alternative<int>(end.argument));
          EXPECT_EQ(std::get<int>(end.argument), static_cast<int>(shape));
          EXPECT_TRUE(puddle::SomeComponentBinds(slime->animator->Owner(), end.function));
        }
      }
    }
  }
  EXPECT_FALSE(checked.empty());
}

}  // namespace
}  // namespace Quibblo::Game01
