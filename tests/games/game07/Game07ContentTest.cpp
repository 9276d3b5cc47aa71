// What game 7's code expects of its content: the slime template the presenter makes (its tag, a
// rigid body and a bouncy collider on a child, timelines that end by themselves), and a particle
// burst that can clear itself away.
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "games/game07/presenter/GamePresenter.hpp"
#include "games/game07/view/game/Slime.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "tests/games/support/TimelineChecks.hpp"

namespace Quibblo::Game07 {
namespace {

using puddle::Ref;

class Game07ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game07ContentTest() { LoadScene("Game07"); }
};

TEST_F(Game07ContentTest, TheSlimeTemplateBouncesAndItsTimelinesEnd) {
  auto& presenter = The<Presenter::GamePresenter>();
  Ref<puddle::SceneObject> object = Catalog().Instantiate(presenter.prefbSlime, presenter.SlimeContainer, {100, 100, 1});
  auto* slime = object->GetComponent<View::Game::Slime>();
  ASSERT_NE(slime, nullptr);
  EXPECT_TRUE(object->CompareTag(View::Game::Slime::kSlimeTag)) << "bumps are told from walls by the tag";
  ASSERT_TRUE(slime->rigidbody && slime->slimeColorRenderer);
  EXPECT_EQ(slime->rigidbody->GravityScale(), 0.0f);
  // The presenter's ray finds a collider and takes its parent as the slime.
  auto colliders = object->GetComponentsInChildren<puddle::Collider2D>();
  ASSERT_EQ(colliders.size(), 1u);
  EXPECT_EQ(colliders[0]->Owner().Parent(), object.Get());
  ASSERT_TRUE(colliders[0]->SharedMaterial());
  EXPECT_EQ(colliders[0]->SharedMaterial()->bounciness, 1.0f);
  EXPECT_EQ(colliders[0]->SharedMaterial()->friction, 0.0f);
  // The code waits for each stop: the end of the appearing and of a reaction frees the slime, the
  // end of the disappearing destroys it; every track plays on the slime's own parts.
  std::vector<Ref<puddle::PlayableDirector>> timelines{slime->slimeCreateTimeLine, slime->slimeDeleteTimeLine};
  ASSERT_FALSE(slime->slimeCollisonTimeLines.empty());
  timelines.insert(timelines.end(), slime->slimeCollisonTimeLines.begin(), slime->slimeCollisonTimeLines.end());
  for (const auto& timeline : timelines) {
    ASSERT_TRUE(timeline);
    SCOPED_TRACE(timeline->Owner().Path());
    EXPECT_EQ(timeline->ExtrapolationMode(), puddle::DirectorWrapMode::None);
    EXPECT_GT(timeline->Duration(), 0.0);
    EXPECT_LT(timeline->Duration(), 2.0);
    for (const auto& problem : GamesTesting::TimelineProblems(timeline)) ADD_FAILURE() << problem;
  }
}

TEST_F(Game07ContentTest, TheBurstIsOneParticleSystemThatEnds) {
  auto& presenter = The<Presenter::GamePresenter>();
  Ref<puddle::SceneObject> effect = Catalog().Instantiate(presenter.prefbEffect, presenter.EffectContainer);
  auto* particles = effect->GetComponent<puddle::ParticleSystem>();
  ASSERT_NE(particles, nullptr) << "the presenter sets the stop of the burst's own system";
  EXPECT_FALSE(particles->main.loop);
  EXPECT_TRUE(effect->GetComponentsInChildren<puddle::ParticleSystem>().size() == 1u);
}

}  // namespace
}  // namespace Quibblo::Game07
