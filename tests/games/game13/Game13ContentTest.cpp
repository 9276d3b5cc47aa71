// What game 13's code expects of its scene: every tower layout has a start, five waits, four
// nexts and an end on objects of their own; the steps that lead on by themselves end, the waits
// for a tap do not; the arrow's hint loops; the master data has every sound.
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game13/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game13 {
namespace {

using puddle::DirectorWrapMode;

class Game13ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game13ContentTest() {
    LoadScene("Game13");
    Frames(1);
  }
};

TEST_F(Game13ContentTest, EveryLayoutHasItsStepsAndTheirEndings) {
  const auto& managers = The<Presenter::GamePresenter>().timelineManagers;
  ASSERT_EQ(managers.size(), 3u) << "the patterns A, B and C name three layouts";
  for (const auto& m : managers) {
    ASSERT_TRUE(m);
    SCOPED_TRACE(m->Owner().Name());
    ASSERT_TRUE(m->StartTimeline && m->EndTimeline);
    ASSERT_EQ(m->WaitTimelines.size(), 5u);
    ASSERT_EQ(m->NextTimelines.size(), 4u);
    // A step that leads on by itself must stop; a wait for a tap must not (it would hang nowhere,
    // but its stop is not wired either, and the tower would stand still without its pose).
    EXPECT_EQ(m->StartTimeline->ExtrapolationMode(), DirectorWrapMode::None);
    EXPECT_EQ(m->EndTimeline->ExtrapolationMode(), DirectorWrapMode::None);
    for (const auto& t : m->NextTimelines) EXPECT_EQ(t->ExtrapolationMode(), DirectorWrapMode::None) << t->Owner().Name();
    for (size_t k = 0; k < 4; ++k) EXPECT_NE(m->WaitTimelines[k]->ExtrapolationMode(), DirectorWrapMode::None);
    EXPECT_EQ(m->WaitTimelines[4]->ExtrapolationMode(), DirectorWrapMode::None) << "the last wait ends the tower";
    // Each step on its own object: deactivating one must not pause another.
    std::vector<const puddle::SceneObject*> owners{&m->StartTimeline->Owner(), &m->EndTimeline->Owner()};
    for (const auto& t : m->WaitTimelines) owners.push_back(&t->Owner());
    for (const auto& t : m->NextTimelines) owners.push_back(&t->Owner());
    for (size_t i = 0; i < owners.size(); ++i)
      for (size_t j = i + 1; j < owners.size(); ++j) EXPECT_NE(owners[i], owners[j]);
    ASSERT_TRUE(m->ArrowSpriteRenderer && m->ArrowAnimator);
    const auto arrow = m->ArrowAnimator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(arrow.loop) << "the hint runs its passes in a loop";
    EXPECT_GT(arrow.length, 0.f);
  }
}

TEST_F(Game13ContentTest, TheMasterDataHasEverySound) {
  auto master = Model::MasterData::Current();
  ASSERT_TRUE(master);
  EXPECT_EQ(master->GameId(), 13);
  EXPECT_TRUE(master->SE_TapButton);
  EXPECT_TRUE(master->SE_Fall);
  EXPECT_TRUE(master->SE_FallDone);
  EXPECT_TRUE(master->SE_ShowTransition);
  auto& presenter = The<Presenter::GamePresenter>();
  ASSERT_TRUE(presenter.soundManager && presenter.soundManager->audioSource);
  ASSERT_TRUE(presenter.touchArea && presenter.touchArea->boxCollider2D);
}

}  // namespace
}  // namespace Quibblo::Game13
