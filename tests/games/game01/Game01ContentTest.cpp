// What game 1's code expects of its content: the slimes' states, triggers and end events, the
// layout and slime numbering, and a collider radius for every shape a slime can take.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/anim/AnimationLint.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "games/common/slime/SlimeTypeProvider.hpp"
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
    for (int i = 0; i < static_cast<int>(slimes.size()); ++i)
      EXPECT_EQ(slimes[static_cast<size_t>(i)], i) << "layout " << layout->Index();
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

// Each slime is drawn the same way in every shape: the kind's own pictures of that shape, with the
// same parts (a crown stays a crown while the slime is a puddle), and the drawing fills its collider
// without leaving it, with room for the idle sway, so the walls at the screen's edges keep it whole.
TEST_F(Game01ContentTest, EveryKindKeepsItsPartsInEveryShapeAndFillsItsCollider) {
  const auto radii = interactor->slimeColliderRadiusDictionary.ToDictionary();
  std::set<Common::Slime::SlimeType> kinds;
  for (const auto& layout : presenter->layoutPatternList) {
    for (const auto& slime : layout->slimeContainerList) {
      const auto kind = slime->Owner().GetComponent<Common::Slime::SlimeTypeProvider>()->SlimeType();
      kinds.insert(kind);
      const puddle::SceneObject& visual = slime->animator->Owner();
      const puddle::Vector3 centre = slime->Owner().Position();
      const float scale = slime->Owner().LocalScale().x;
      std::set<std::string> baseParts;
      for (const auto& [shape, radius] : radii) {
        SCOPED_TRACE(slime->Owner().Path() + " " + std::string(puddle::EnumName(shape)));
        const puddle::SceneObject* drawing = visual.Find(std::string(puddle::EnumName(shape)));
        ASSERT_NE(drawing, nullptr);
        std::set<std::string> parts;
        float reach = 0;  // how far the drawing reaches from the slime's centre, along either axis
        for (const puddle::SpriteRenderer* r : drawing->GetComponentsInChildren<puddle::SpriteRenderer>(true)) {
          if (!r->Owner().ActiveSelf() || !r->sprite) continue;
          parts.insert(r->Owner().Name());
          const std::string own =
              "Slime/" + std::string(puddle::EnumName(kind)) + "/" + std::string(puddle::EnumName(shape)) + "/";
          EXPECT_EQ(r->sprite->Address().rfind(own, 0), 0u) << r->sprite->Address();
          const puddle::Rect b = r->WorldBounds();
          reach = std::max({reach, centre.x - b.XMin(), b.XMax() - centre.x, centre.y - b.YMin(), b.YMax() - centre.y});
        }
        if (shape == SlimeNormalShapeType::Base) baseParts = parts;
        else EXPECT_EQ(parts, baseParts);
        EXPECT_LE(reach * 1.05f, radius * scale + 0.01f);
        EXPECT_GE(reach, 0.85f * radius * scale);
      }
    }
  }
  EXPECT_EQ(kinds.size(), 4u) << "the layouts show every kind";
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
