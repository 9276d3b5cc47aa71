// Game 3 played for a long while inside the shell by a child who taps the boxes and anywhere,
// drags, uses two fingers at once and opens the header menu now and then: rows keep sliding in,
// nothing piles up, memory stays flat, and a box still opens at the end.
#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "engine/core/Engine.hpp"
#include "games/game03/interactor/GameInteractor.hpp"
#include "games/game03/presenter/GamePresenter.hpp"
#include "games/game03/view/game/Area.hpp"
#include "tests/games/support/ShellLongRun.hpp"

namespace Quibblo::Game03 {
namespace {

using GamesTesting::kLongRunFrames;

TEST(Game03LongRunTest, RowsKeepComingWhateverTheChildDoes) {
  GamesTesting::ShellLongRun run("Game03");
  ASSERT_EQ(run.App().Scene(), "Game03");
  auto* presenter = run.App().Engine().FindObjectOfType<Presenter::GamePresenter>();
  auto* interactor = run.App().Engine().FindObjectOfType<Interactor::GameInteractor>();
  ASSERT_TRUE(presenter != nullptr && interactor != nullptr);
  const puddle::Ref<View::Game::Area> play = presenter->areaDictionary[Model::AreaType::AreaPlay];
  ASSERT_TRUE(play);
  std::vector<puddle::Ref<puddle::SceneObject>> boxes;
  for (const auto& box : play->boxList) boxes.push_back(box->OwnerRef());

  int rows = 0;
  Model::BoxColorSet shown = interactor->CurrentColorSet();
  const GamesTesting::LongRunFigures figures = run.Play(
      kLongRunFrames, 3, [&] { return boxes; },
      [&](int) {
        rows += interactor->CurrentColorSet() != shown;
        shown = interactor->CurrentColorSet();
      });
  GamesTesting::ExpectKeptWorking(figures);
  // A row takes a tap and about four seconds of opening and sliding; the child taps a box about
  // once a second.
  EXPECT_GE(rows, kLongRunFrames / 1000) << "the rows stopped coming";
  std::cout << "[ figures  ] " << kLongRunFrames << " frames: " << rows << " rows, " << figures.menuOpenings
            << " menu openings, objects " << figures.objectsAtStart << " -> at most " << figures.mostObjects << ", resident "
            << figures.residentKbAfterWarmUp << " kB -> " << figures.residentKbAtEnd << " kB\n";

  // Left alone the row settles; a tap on a box then brings the next row.
  run.App().Frames(8 * 60);
  const Model::BoxColorSet before = interactor->CurrentColorSet();
  const auto box = puddle::ScreenPointOf(boxes.front());
  ASSERT_TRUE(box);
  puddle::Input::InjectFingerDown(0, *box);
  run.App().Frames(1);
  puddle::Input::InjectFingerUp(0, *box);
  run.App().Frames(8 * 60);
  EXPECT_NE(interactor->CurrentColorSet(), before) << "a box tapped after the run brought no new row";
}

}  // namespace
}  // namespace Quibblo::Game03
