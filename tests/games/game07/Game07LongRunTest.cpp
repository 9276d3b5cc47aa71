// Game 7 played for a long while inside the shell by a child who taps the bouncing slimes and empty
// space, drags, uses two fingers at once and opens the header menu now and then: the screen never
// holds more slimes than the limit (and those still disappearing), none leaves the room, no slime is
// made while the menu is open, every burst clears away, whatever went leaves nothing behind, memory
// stays flat, and the game still answers a touch at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "games/game07/model/MasterData.hpp"
#include "games/game07/presenter/GamePresenter.hpp"
#include "games/game07/view/game/Slime.hpp"
#include "tests/games/support/ShellLongRun.hpp"

namespace Quibblo::Game07 {
namespace {

using GamesTesting::kLongRunFrames;

int ObjectsBelow(const puddle::SceneObject& object) {
  int count = 0;
  for (const auto& child : object.Children()) count += 1 + ObjectsBelow(*child);
  return count;
}

TEST(Game07LongRunTest, TheRoomStaysBoundedAndTheSlimesInside) {
  GamesTesting::ShellLongRun run("Game07");
  ASSERT_EQ(run.App().Scene(), "Game07");
  auto* found = run.App().Engine().FindObjectOfType<Presenter::GamePresenter>();
  ASSERT_NE(found, nullptr);
  puddle::Ref<Presenter::GamePresenter> presenter(found);
  const int limit = Model::MasterData::Current()->SlimeGame07MaxCount;
  const puddle::Vector3 lower = puddle::Camera::Main()->ViewportToWorldPoint({0, 0, 0});
  const puddle::Vector3 upper = puddle::Camera::Main()->ViewportToWorldPoint({1, 1, 0});
  auto menuOpen = [&] { return run.App().Manager().menuStatus == Top::SceneManager::MenuStatus::Open; };

  size_t mostSlimes = 0, mostSubscriptions = 0;
  int mostEffects = 0, made = 0, outside = 0, madeWhileMenuOpen = 0;
  std::vector<puddle::Ref<puddle::SceneObject>> listed;
  bool menuWasOpen = false;
  const GamesTesting::LongRunFigures figures = run.Play(
      kLongRunFrames, 7, [&] { return presenter->Slimes(); },
      [&](int frame) {
        const auto& slimesListed = presenter->Slimes();
        const size_t now = slimesListed.size();
        // A new slime joins at the back of the list.
        if (!slimesListed.empty() && std::find(listed.begin(), listed.end(), slimesListed.back()) == listed.end()) {
          ++made;
          if (menuWasOpen && menuOpen()) ++madeWhileMenuOpen;
        }
        listed = slimesListed;
        menuWasOpen = menuOpen();
        if (static_cast<int>(now) > limit) ADD_FAILURE() << now << " slimes listed at frame " << frame;
        const auto slimes = run.App().Engine().FindObjectsOfType<View::Game::Slime>();
        mostSlimes = std::max(mostSlimes, slimes.size());
        mostEffects = std::max(mostEffects, presenter->EffectContainer->ChildCount());
        mostSubscriptions = std::max(mostSubscriptions, presenter->DestroyDisposables().Count());
        for (const auto* slime : slimes) {
          const puddle::Vector3 p = slime->Owner().Position();
          if (p.x < lower.x || p.x > upper.x || p.y < lower.y || p.y > upper.y) ++outside;
        }
      });
  run.App().Seconds(3);  // the last bursts and disappearings end

  EXPECT_EQ(figures.errors, std::vector<std::string>{});
  EXPECT_GT(figures.menuOpenings, 0) << "the header menu never opened";
  if (GamesTesting::kLongRunMeasuresMemory) {
    EXPECT_LT(figures.residentKbAtEnd - figures.residentKbAfterWarmUp, 8 * 1024) << "memory grows";
  }
  EXPECT_GT(made, kLongRunFrames / 100) << "the child hardly made any slimes";
  EXPECT_EQ(madeWhileMenuOpen, 0);
  EXPECT_EQ(outside, 0) << "slime frames outside the room";
  // Those on the list and those disappearing (under a second each).
  EXPECT_LE(mostSlimes, static_cast<size_t>(limit) * 3);
  EXPECT_LE(mostEffects, 30);
  EXPECT_EQ(presenter->EffectContainer->ChildCount(), 0) << "a particle burst stayed";
  EXPECT_EQ(static_cast<size_t>(presenter->SlimeContainer->ChildCount()), presenter->Slimes().size())
      << "a slime that went stayed on the screen";
  // Once the slimes on the screen are set aside, the scene is as it was at the start.
  EXPECT_EQ(run.CountObjects() - ObjectsBelow(*presenter->SlimeContainer), figures.objectsAtStart);
  EXPECT_LE(mostSubscriptions, static_cast<size_t>(limit) * 3 * 2 + 20) << "slimes that went leave subscriptions behind";
  std::cout << "[ figures  ] " << kLongRunFrames << " frames: " << made << " slimes made, " << figures.menuOpenings
            << " menu openings, at most " << mostSlimes << " slimes and " << mostEffects << " bursts, objects "
            << figures.objectsAtStart << " -> at most " << figures.mostObjects << ", resident " << figures.residentKbAfterWarmUp
            << " kB -> " << figures.residentKbAtEnd << " kB\n";

  // Still answering: a touch on a spot clear of slimes makes one there.
  std::optional<puddle::Vector2> clear;
  for (float y = 300; y < 1900 && !clear; y += 200) {
    for (float x = 200; x < 1100 && !clear; x += 150) {
      const puddle::Vector3 world = puddle::Camera::Main()->ScreenToWorldPoint({x, y, 0});
      if (!puddle::Physics2D::OverlapPoint({world.x, world.y})) clear = puddle::Vector2{x, y};
    }
  }
  ASSERT_TRUE(clear);
  const size_t before = presenter->Slimes().size();
  listed = presenter->Slimes();
  puddle::Input::InjectFingerDown(0, *clear);
  run.App().Frames(1);
  puddle::Input::InjectFingerUp(0, *clear);
  run.App().Frames(1);
  ASSERT_FALSE(presenter->Slimes().empty());
  EXPECT_EQ(presenter->Slimes().size(), std::min(before + 1, static_cast<size_t>(limit)));
  EXPECT_TRUE(std::find(listed.begin(), listed.end(), presenter->Slimes().back()) == listed.end()) << "no new slime";
}

}  // namespace
}  // namespace Quibblo::Game07
