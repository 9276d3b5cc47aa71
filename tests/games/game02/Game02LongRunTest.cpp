// Game 2 played for a long while inside the shell by a child who taps both slimes and anywhere,
// drags, uses two fingers at once and opens the header menu now and then: every scene gives its
// slime back by its signal, the series counters stay in range, nothing piles up, memory stays flat,
// and both slimes still answer a tap at the end.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <vector>

#include "engine/core/Engine.hpp"
#include "games/game02/interactor/GameInteractor.hpp"
#include "games/game02/presenter/GamePresenter.hpp"
#include "tests/games/support/ShellLongRun.hpp"

namespace Quibblo::Game02 {
namespace {

using GamesTesting::kLongRunFrames;
using Model::AreaType;

TEST(Game02LongRunTest, EverySceneGivesItsSlimeBack) {
  GamesTesting::ShellLongRun run("Game02");
  ASSERT_EQ(run.App().Scene(), "Game02");
  auto* presenter = run.App().Engine().FindObjectOfType<Presenter::GamePresenter>();
  auto* interactor = run.App().Engine().FindObjectOfType<Interactor::GameInteractor>();
  ASSERT_NE(presenter, nullptr);
  ASSERT_NE(interactor, nullptr);
  std::map<AreaType, puddle::Ref<View::Game::SlimeNormal>> slimes;
  std::vector<puddle::Ref<puddle::SceneObject>> targets;
  for (const auto& area : presenter->areaList) {
    slimes[area->AreaType()] = area->slimeNormal;
    targets.push_back(area->slimeNormal->OwnerRef());
  }

  std::map<AreaType, int> untappable, longestUntappable, scenes;
  const GamesTesting::LongRunFigures figures = run.Play(
      kLongRunFrames, 11, [&] { return targets; },
      [&](int) {
        for (auto& [type, slime] : slimes) {
          const bool tappable = slime->TapEnabled();
          if (!tappable && untappable[type] == 0) ++scenes[type];
          untappable[type] = tappable ? 0 : untappable[type] + 1;
          longestUntappable[type] = std::max(longestUntappable[type], untappable[type]);
          const int counter = interactor->CurrentAreaStepCounter()[type];
          if (counter < 0 || counter >= presenter->GetStepsCountForArea(type)) ADD_FAILURE() << "step " << counter;
        }
      });
  GamesTesting::ExpectKeptWorking(figures);
  for (auto& [type, slime] : slimes) {
    SCOPED_TRACE(puddle::EnumName(type));
    EXPECT_GT(scenes[type], kLongRunFrames / 600) << "the child got to play";
    EXPECT_LE(longestUntappable[type], 4 * 60) << "no scene keeps its slime longer than its signal";
  }
  std::cout << "[ figures  ] " << kLongRunFrames << " frames: " << scenes[AreaType::Upper] << " upper and "
            << scenes[AreaType::Lower] << " lower scenes, " << figures.menuOpenings << " menu openings, objects "
            << figures.objectsAtStart << " -> at most " << figures.mostObjects << ", resident " << figures.residentKbAfterWarmUp
            << " kB -> " << figures.residentKbAtEnd << " kB\n";

  run.App().Frames(4 * 60);
  for (auto& [type, slime] : slimes) {
    ASSERT_TRUE(slime->TapEnabled());
    const auto point = puddle::ScreenPointOf(slime->OwnerRef());
    ASSERT_TRUE(point);
    puddle::Input::InjectFingerDown(0, *point);
    run.App().Frames(1);
    puddle::Input::InjectFingerUp(0, *point);
    run.App().Frames(1);
    EXPECT_FALSE(slime->TapEnabled()) << "a scene starts";
  }
}

}  // namespace
}  // namespace Quibblo::Game02
