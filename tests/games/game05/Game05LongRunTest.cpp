// Game 5 played for a long while inside the shell by a child who taps anywhere, drags, often uses
// two fingers at once and in the middle of actions, and opens the header menu now and then: every
// action ends, the input blocker never stays held, nothing piles up, memory stays flat, and the
// game still answers a tap at the end.
#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "engine/core/Engine.hpp"
#include "games/game05/presenter/GamePresenter.hpp"
#include "tests/games/support/ShellLongRun.hpp"
#include "trellin/Component/EventPreventer.hpp"

namespace Quibblo::Game05 {
namespace {

using GamesTesting::kLongRunFrames;
using Trellin::EventPreventer;

TEST(Game05LongRunTest, EveryActionEndsAndTheBlockerNeverStaysHeld) {
  GamesTesting::ShellLongRun run("Game05");
  ASSERT_EQ(run.App().Scene(), "Game05");
  auto* presenter = run.App().Engine().FindObjectOfType<Presenter::GamePresenter>();
  ASSERT_NE(presenter, nullptr);
  puddle::Ref<Presenter::GamePresenter> game(presenter);
  std::vector<puddle::Ref<puddle::SceneObject>> targets{presenter->slime->OwnerRef()};
  for (const auto& [type, item] : presenter->itemDictionary.ToDictionary()) targets.push_back(item->OwnerRef());

  int held = 0, longestHeld = 0, actions = 0;
  bool wasHeld = false;
  const GamesTesting::LongRunFigures figures = run.Play(
      kLongRunFrames, 5, [&] { return targets; },
      [&](int frame) {
        const bool isHeld = EventPreventer::IsPrevented();
        if (isHeld && !wasHeld) ++actions;
        wasHeld = isHeld;
        held = isHeld ? held + 1 : 0;
        longestHeld = std::max(longestHeld, held);
        if (EventPreventer::PreventRequestCount().Value() > 1) ADD_FAILURE() << "two actions at once, frame " << frame;
      });
  GamesTesting::ExpectKeptWorking(figures);
  EXPECT_GT(actions, kLongRunFrames / 400) << "the child got to play";
  // The longest action (the newspaper, 3.6 s) or a shape change (two changes and the hold).
  EXPECT_LE(longestHeld, 5 * 60);
  std::cout << "[ figures  ] " << kLongRunFrames << " frames: " << actions << " actions, " << figures.menuOpenings
            << " menu openings, objects " << figures.objectsAtStart << " -> at most " << figures.mostObjects << ", resident "
            << figures.residentKbAfterWarmUp << " kB -> " << figures.residentKbAtEnd << " kB\n";

  // Still answering.
  run.App().Frames(6 * 60);
  ASSERT_TRUE(game);
  ASSERT_FALSE(EventPreventer::IsPrevented());
  const auto bell = puddle::ScreenPointOf(presenter->itemDictionary[Model::ItemType::Bell]->OwnerRef());
  ASSERT_TRUE(bell);
  puddle::Input::InjectFingerDown(0, *bell);
  run.App().Frames(1);
  puddle::Input::InjectFingerUp(0, *bell);
  run.App().Frames(1);
  EXPECT_EQ(presenter->itemTypeTimelineDictionary[Model::ItemType::Bell]->State(), puddle::PlayState::Playing);
}

}  // namespace
}  // namespace Quibblo::Game05
