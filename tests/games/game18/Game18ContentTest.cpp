// What game 18's code expects of its content: the slimes' states and triggers, numbered slimes,
// enough fall start points, and timelines whose tracks are all bound.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/AnimationLint.hpp"
#include "games/game18/interactor/GameInteractor.hpp"
#include "games/game18/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "tests/games/support/TimelineChecks.hpp"

namespace Quibblo::Game18 {
namespace {

// Each test gets a fresh fixture, which loads the scene first and only then looks up the presenter
// and interactor, since both lookups search the loaded scene. The tests play nothing: they read
// the lists, animators and timelines that these two objects refer to and compare them with each
// other. Content that breaks a rule shows up here as a failure naming the mismatch.
class Game18ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game18ContentTest() {
    LoadScene("Game18");
    presenter = &The<Presenter::GamePresenter>();
    interactor = &The<Interactor::GameInteractor>();
  }
  puddle::Ref<Presenter::GamePresenter> presenter;
  puddle::Ref<Interactor::GameInteractor> interactor;
};

TEST_F(Game18ContentTest, TheAreasSlimesAndFallPointsFitTogether) {
  int play = 0, transition = 0;
  for (const auto& area : presenter->slimeAreaList) {
    ASSERT_TRUE(area);
    (area->AreaType() == Model::SlimeAreaType::Play ? play : transition)++;
    // Sorted, the indices must run from 0 without gaps or repeats, in whatever order the list
    // holds them: 2, 0, 1 passes, while 0, 1, 1 fails at position 2.
    std::vector<int> indices;
    for (const auto& slime : area->slimeNormalList) indices.push_back(slime->Index());
    std::sort(indices.begin(), indices.end());
    for (int i = 0; i < static_cast<int>(indices.size()); ++i) EXPECT_EQ(indices[static_cast<size_t>(i)], i);
    EXPECT_GE(area->slimeColorRendererList.size(), area->slimeNormalList.size());
  }
  // Every area that is not Play was counted as a transition, so these two checks together also fix
  // the list at exactly two areas.
  EXPECT_EQ(play, 1);
  EXPECT_EQ(transition, 1);
  EXPECT_GE(interactor->fallStartPositionList.size(), static_cast<size_t>(presenter->SlimeCount()));
  EXPECT_GE(interactor->enabledSlimeColorList.size(), 4u);
}

TEST_F(Game18ContentTest, PlaySlimesHaveTheirStatesAndTriggers) {
  for (const auto& area : presenter->slimeAreaList) {
    // Slimes of the other area are skipped, so they may lack an animator or sounds.
    if (area->AreaType() != Model::SlimeAreaType::Play) continue;
    for (const auto& slime : area->slimeNormalList) {
      ASSERT_TRUE(slime->animator && slime->audioSource && slime->audioClipTap);
      const auto& def = *slime->animator->Controller()->Definition();
      for (const auto& problem : puddle::LintController(def, slime->animator->Owner())) ADD_FAILURE() << problem;
      // Each name must exist twice, as a parameter and as a state on layer 0; a negative result
      // means it was not found.
      for (const char* name : {"Dismiss", "Fall", "Stop", "Wait"}) {
        EXPECT_GE(def.FindParameter(name), 0) << name;
        EXPECT_GE(def.FindState(0, name), 0) << name;
      }
      int dismiss = def.FindState(0, "Dismiss"), fall = def.FindState(0, "Fall");
      for (int state : {dismiss, fall}) {
        const auto& clip = def.layers[0].states[static_cast<size_t>(state)].clip;
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->Loop());  // the code waits for their end
      }
    }
  }
}

TEST_F(Game18ContentTest, TimelinesHaveEveryTrackBoundAndNothingLeftToChance) {
  for (const auto& player : {presenter->timelineUnite, presenter->timelineMoveToNext}) {
    ASSERT_TRUE(player);
    EXPECT_NE(player->ExtrapolationMode(), puddle::DirectorWrapMode::Loop);  // the code waits for the end
    // Each problem becomes its own failure, so one run lists them all for both timelines.
    for (const auto& problem : GamesTesting::TimelineProblems(player)) ADD_FAILURE() << problem;
  }
}

}  // namespace
}  // namespace Quibblo::Game18
