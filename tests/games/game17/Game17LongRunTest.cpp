// Game 17 played for a long while inside the shell by a child who beats the drums, taps the slime
// and anywhere, drags, uses two fingers at once and opens the header menu now and then: the slime
// always shows exactly one running timeline, every action plays out in its own length and brings
// the idle back, the slime's drawing fits what it is doing, no drum's burst outlives its bounce,
// nothing piles up, memory stays flat, and the game still answers a drum at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "games/game17/presenter/GamePresenter.hpp"
#include "tests/games/support/ShellLongRun.hpp"

namespace Quibblo::Game17 {
namespace {

using GamesTesting::kLongRunFrames;
using puddle::PlayableDirector;
using puddle::Ref;

TEST(Game17LongRunTest, EveryActionPlaysOutIntoTheIdle) {
  GamesTesting::ShellLongRun run("Game17");
  ASSERT_EQ(run.App().Scene(), "Game17");
  auto* found = run.App().Engine().FindObjectOfType<Presenter::GamePresenter>();
  ASSERT_NE(found, nullptr);
  Ref<Presenter::GamePresenter> presenter(found);
  Ref<View::Game::Slime> slime = presenter->slime;
  const std::array<Ref<PlayableDirector>, 6> players{slime->SlimeWaitTimeline,       slime->SlimeTaikoTimeline,
                                                     slime->SlimeTaikoTimeline_Left, slime->SlimeTaikoTimeline_Right,
                                                     slime->SlimeSquareTimeline,     slime->SlimeGizagizaTimeline};
  std::vector<Ref<puddle::SceneObject>> targets{slime->OwnerRef()};
  for (const auto& taiko : presenter->taikoCollection->taikoList) targets.push_back(taiko->OwnerRef());
  int drumTaps = 0, slimeTaps = 0;
  presenter->taikoCollection->OnClickedAsObservable().Subscribe([&](Model::TaikoType) { ++drumTaps; }).AddTo(*presenter);
  slime->OnClickedAsObservable().Subscribe([&](const puddle::Unit&) { ++slimeTaps; }).AddTo(*presenter);

  // The drawings a timeline may show: a change squashes the usual slime into its own shape and back,
  // everything else shows the usual slime (a shape left over from a cut-off change shows here).
  auto fits = [&](const Ref<PlayableDirector>& player, const std::string& shown) {
    if (player == slime->SlimeSquareTimeline) return shown == "Square" || shown == "Base";
    if (player == slime->SlimeGizagizaTimeline) return shown == "Spine" || shown == "Base";
    return shown == "Base";
  };
  auto shownShape = [&] {
    std::string shown;
    for (const char* name : {"Base", "Square", "Spine"})
      if (slime->Owner().Find(std::string("Visual/") + name)->ActiveSelf()) shown += name;
    return shown;
  };
  double longestAction = 0;
  for (size_t i = 1; i < players.size(); ++i) longestAction = std::max(longestAction, players[i]->Duration());

  Ref<PlayableDirector> last;
  double lastTime = 0;
  int actionFrames = 0, longestActionFrames = 0, actions = 0, idles = 0, faults = 0;
  // The first few faults are told in full, the rest only counted.
  auto fault = [&] { return ++faults <= 5; };
  const GamesTesting::LongRunFigures figures = run.Play(
      kLongRunFrames, 5, [&] { return targets; },
      [&](int frame) {
        Ref<PlayableDirector> running;
        int active = 0;
        for (const auto& player : players)
          if (player->Owner().ActiveSelf()) ++active, running = player;
        if (active != 1) {
          if (fault()) ADD_FAILURE() << active << " of the slime's timelines active at frame " << frame;
          return;
        }
        if (running->State() != puddle::PlayState::Playing && fault())
          ADD_FAILURE() << running->Owner().Name() << " shown but not playing at frame " << frame;
        if (!fits(running, shownShape()) && fault())
          ADD_FAILURE() << running->Owner().Name() << " shows " << shownShape() << " at frame " << frame;
        // A new action: another timeline, or the same one started over.
        const bool idle = running == slime->SlimeWaitTimeline;
        if (running != last || running->Time() < lastTime) {
          idle ? ++idles : ++actions;
          actionFrames = 0;
        }
        if (!idle) longestActionFrames = std::max(longestActionFrames, ++actionFrames);
        last = running;
        lastTime = running->Time();
        for (const auto& taiko : presenter->taikoCollection->taikoList) {
          if (taiko->Owner().Find("Strike")->ActiveSelf() && taiko->TaikoClickedTimeline->State() != puddle::PlayState::Playing &&
              fault())
            ADD_FAILURE() << taiko->Owner().Name() << "'s burst stays after its bounce, frame " << frame;
        }
      });
  EXPECT_EQ(faults, 0);
  GamesTesting::ExpectKeptWorking(figures);
  EXPECT_GT(drumTaps, kLongRunFrames / 200) << "the child got to drum";
  EXPECT_GT(slimeTaps, kLongRunFrames / 1000) << "the child got to tap the slime";
  EXPECT_GT(idles, actions / 4) << "the slime idles between the actions";
  // No action plays longer than its own timeline: each one's end brings the idle back.
  EXPECT_LE(longestActionFrames, static_cast<int>(longestAction * 60) + 2);
  std::cout << "[ figures  ] " << kLongRunFrames << " frames: " << drumTaps << " drum and " << slimeTaps << " slime taps, "
            << actions << " actions, " << idles << " idles, " << figures.menuOpenings << " menu openings, objects "
            << figures.objectsAtStart << " -> at most " << figures.mostObjects << ", resident " << figures.residentKbAfterWarmUp
            << " kB -> " << figures.residentKbAtEnd << " kB\n";

  // Settled, and still answering.
  run.App().Seconds(2);
  ASSERT_TRUE(slime);
  EXPECT_TRUE(slime->SlimeWaitTimeline->Owner().ActiveSelf());
  EXPECT_EQ(shownShape(), "Base");
  Ref<View::Game::Taiko> left;
  for (const auto& taiko : presenter->taikoCollection->taikoList)
    if (taiko->Type() == Model::TaikoType::Left) left = taiko;
  ASSERT_TRUE(left);
  const auto point = puddle::ScreenPointOf(left->OwnerRef());
  ASSERT_TRUE(point);
  puddle::Input::InjectFingerDown(0, *point);
  run.App().Frames(1);
  puddle::Input::InjectFingerUp(0, *point);
  run.App().Frames(1);
  EXPECT_TRUE(slime->SlimeTaikoTimeline_Left->Owner().ActiveSelf()) << "the slime drums on the left drum";
  EXPECT_EQ(left->TaikoClickedTimeline->State(), puddle::PlayState::Playing);
}

}  // namespace
}  // namespace Quibblo::Game17
