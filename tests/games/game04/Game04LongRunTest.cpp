// Game 4 played for a long while inside the shell by a child who taps the slimes and anywhere,
// drags, uses two fingers at once and opens the header menu now and then: mixes keep happening and
// rounds keep sliding on, nothing piles up, memory stays flat, and a slime still answers at the end.
#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "engine/core/Engine.hpp"
#include "games/game04/interactor/GameInteractor.hpp"
#include "games/game04/presenter/GamePresenter.hpp"
#include "games/game04/view/game/Area.hpp"
#include "tests/games/support/ShellLongRun.hpp"

namespace Quibblo::Game04 {
namespace {

using GamesTesting::kLongRunFrames;

TEST(Game04LongRunTest, RoundsKeepComingWhateverTheChildDoes) {
  GamesTesting::ShellLongRun run("Game04");
  ASSERT_EQ(run.App().Scene(), "Game04");
  auto* presenter = run.App().Engine().FindObjectOfType<Presenter::GamePresenter>();
  auto* interactor = run.App().Engine().FindObjectOfType<Interactor::GameInteractor>();
  ASSERT_TRUE(presenter != nullptr && interactor != nullptr);
  puddle::Ref<View::Game::Area> play;
  for (const auto& area : presenter->areaList)
    if (area->AreaType() == Model::AreaType::Play) play = area;
  ASSERT_TRUE(play);
  std::vector<puddle::Ref<puddle::SceneObject>> slimes;
  for (const auto& slime : play->slimeContainerMaterialList) slimes.push_back(slime->OwnerRef());

  int slides = 0;
  bool sliding = false;
  const puddle::Ref<puddle::PlayableDirector> moveToNext = presenter->timelineMoveToNext;
  const GamesTesting::LongRunFigures figures = run.Play(
      kLongRunFrames, 4, [&] { return slimes; },
      [&](int) {
        const bool now = moveToNext && moveToNext->State() == puddle::PlayState::Playing;
        slides += now && !sliding;
        sliding = now;
      });
  GamesTesting::ExpectKeptWorking(figures);
  // A round needs two picks that mix, the shake, the balloon, the jingle and the slide.
  EXPECT_GE(slides, kLongRunFrames / 3000) << "the rounds stopped coming";
  std::cout << "[ figures  ] " << kLongRunFrames << " frames: " << slides << " rounds, " << figures.menuOpenings
            << " menu openings, objects " << figures.objectsAtStart << " -> at most " << figures.mostObjects << ", resident "
            << figures.residentKbAfterWarmUp << " kB -> " << figures.residentKbAtEnd << " kB\n";

  // Left alone the round in progress settles; a tapped slime is then picked.
  for (int i = 0; i < 30 * 60 && (sliding || !interactor->SelectedSlimeColorList().empty()); ++i) {
    run.App().Frames(1);
    sliding = moveToNext->State() == puddle::PlayState::Playing;
  }
  ASSERT_TRUE(interactor->SelectedSlimeColorList().empty()) << "the round never settled";
  run.App().Frames(30);
  const auto slime = puddle::ScreenPointOf(slimes.front());
  ASSERT_TRUE(slime);
  puddle::Input::InjectFingerDown(0, *slime);
  run.App().Frames(1);
  puddle::Input::InjectFingerUp(0, *slime);
  run.App().Frames(2);
  EXPECT_EQ(interactor->SelectedSlimeColorList().size(), 1u) << "a slime tapped after the run was not picked";
}

}  // namespace
}  // namespace Quibblo::Game04
