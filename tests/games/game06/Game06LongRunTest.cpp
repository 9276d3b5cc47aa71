// Game 6 played for a long while inside the shell by a child who taps anywhere (on the buttons, the
// slime and between them), drags, uses two fingers at once and opens the header menu now and then:
// rows keep coming, nothing is left behind in the scene, memory stays flat, and nothing goes to the
// error log.
#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "engine/core/Engine.hpp"
#include "games/game06/interactor/GameInteractor.hpp"
#include "games/game06/presenter/GamePresenter.hpp"
#include "tests/games/support/ShellLongRun.hpp"

namespace Quibblo::Game06 {
namespace {

using GamesTesting::kLongRunFrames;

TEST(Game06LongRunTest, RandomPlayKeepsTheRowsComing) {
  GamesTesting::ShellLongRun run("Game06");
  ASSERT_EQ(run.App().Scene(), "Game06");
  auto* interactor = run.App().Engine().FindObjectOfType<Interactor::GameInteractor>();
  auto* presenter = run.App().Engine().FindObjectOfType<Presenter::GamePresenter>();
  ASSERT_NE(interactor, nullptr);
  ASSERT_NE(presenter, nullptr);
  View::Game::Area* play = nullptr;
  for (const auto& a : presenter->areaList)
    if (a->AreaType() == Model::AreaType::Play) play = a.Get();
  ASSERT_NE(play, nullptr);
  std::vector<puddle::Ref<puddle::SceneObject>> targets{play->slimeNormal->OwnerRef()};
  for (const auto& b : play->buttonCharacterList) targets.push_back(b->OwnerRef());
  const size_t parts = run.ScenePartCount();

  int rows = 0, sinceNewRow = 0, longestWithoutNewRow = 0;
  Model::Row row = interactor->CurrentRow();
  const GamesTesting::LongRunFigures figures = run.Play(
      kLongRunFrames, 6, [&] { return targets; },
      [&](int) {
        if (interactor->CurrentRow() != row) {
          row = interactor->CurrentRow();
          ++rows;
          sinceNewRow = 0;
        }
        longestWithoutNewRow = std::max(longestWithoutNewRow, ++sinceNewRow);
      });
  GamesTesting::ExpectKeptWorking(figures);
  // A row of five takes a few dozen taps by chance, not minutes.
  EXPECT_GE(rows, kLongRunFrames / 1200);
  EXPECT_LE(longestWithoutNewRow, 3600) << "a minute without a new row";
  EXPECT_EQ(run.ScenePartCount(), parts) << "scene objects and components made during play and left behind";
  std::cout << "[ figures  ] " << kLongRunFrames << " frames: " << rows << " rows, longest without a new row "
            << longestWithoutNewRow << " frames, " << figures.menuOpenings << " menu openings, objects " << figures.objectsAtStart
            << " -> at most " << figures.mostObjects << ", resident " << figures.residentKbAfterWarmUp << " kB -> "
            << figures.residentKbAtEnd << " kB\n";
}

}  // namespace
}  // namespace Quibblo::Game06
