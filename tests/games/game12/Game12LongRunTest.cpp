// Game 12 played for a long while inside the shell by a child who taps anywhere (on the items, the
// slime and between them), drags, uses two fingers at once and opens the header menu now and then:
// the sets keep alternating, no scene stays counted as running, nothing is left behind in the
// scene, memory stays flat, and nothing goes to the error log.
#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "engine/core/Engine.hpp"
#include "games/game12/presenter/GamePresenter.hpp"
#include "tests/games/support/ShellLongRun.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game12 {
namespace {

using GamesTesting::kLongRunFrames;

TEST(Game12LongRunTest, RandomPlayKeepsTheSetsAlternating) {
  GamesTesting::ShellLongRun run("Game12");
  ASSERT_EQ(run.App().Scene(), "Game12");
  auto* presenter = run.App().Engine().FindObjectOfType<Presenter::GamePresenter>();
  ASSERT_NE(presenter, nullptr);
  View::Game::Area* play = nullptr;
  for (const auto& a : presenter->areaList)
    if (a->AreaType() == Model::AreaType::Play) play = a.Get();
  ASSERT_NE(play, nullptr);
  std::vector<puddle::Ref<puddle::SceneObject>> targets{play->slimeController->OwnerRef()};
  for (const auto& item : play->itemArea->itemList) targets.push_back(item->OwnerRef());
  const size_t parts = run.ScenePartCount();

  int sets = 0, sinceNewSet = 0, longestWithoutNewSet = 0, held = 0, longestHeld = 0;
  Model::CollectionType set = presenter->CurrentCollection();
  const GamesTesting::LongRunFigures figures = run.Play(
      kLongRunFrames, 6, [&] { return targets; },
      [&](int) {
        if (presenter->CurrentCollection() != set) {
          set = presenter->CurrentCollection();
          ++sets;
          sinceNewSet = 0;
        }
        longestWithoutNewSet = std::max(longestWithoutNewSet, ++sinceNewSet);
        held = Trellin::EventPreventer::IsPrevented() ? held + 1 : 0;
        longestHeld = std::max(longestHeld, held);
      });
  GamesTesting::ExpectKeptWorking(figures);
  // Every tap on the slime or an item winds up the running scene, so a set is used up only when
  // four different scenes have each been allowed to finish; by chance that still comes within
  // seconds (about one set in 600 frames at this pace), not minutes.
  EXPECT_GE(sets, kLongRunFrames / 1500);
  EXPECT_LE(longestWithoutNewSet, 3600) << "a minute without a new set";
  EXPECT_LE(longestHeld, 4 * 60) << "input blocked longer than a slide";
  for (Model::ItemType type : Trellin::EnumUtility::GetValues<Model::ItemType>())
    EXPECT_LE(presenter->ItemTapCount(type), 1) << "scenes still counted as running: " << puddle::EnumName(type);
  EXPECT_EQ(run.ScenePartCount(), parts) << "scene objects and components made during play and left behind";
  std::cout << "[ figures  ] " << kLongRunFrames << " frames: " << sets << " set changes, longest without one "
            << longestWithoutNewSet << " frames, " << figures.menuOpenings << " menu openings, objects " << figures.objectsAtStart
            << " -> at most " << figures.mostObjects << ", resident " << figures.residentKbAfterWarmUp << " kB -> "
            << figures.residentKbAtEnd << " kB\n";
}

}  // namespace
}  // namespace Quibblo::Game12
