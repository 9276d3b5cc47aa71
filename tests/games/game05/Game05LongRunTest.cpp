// Game 5 played for a long while by a child who taps anywhere, often with two fingers at once and
// in the middle of actions: every action ends, the input blocker never stays held, nothing piles up
// in the scene, and the game still answers a tap at the end.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "games/game05/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Component/EventPreventer.hpp"

namespace Quibblo::Game05 {
namespace {

using Trellin::EventPreventer;

// The sanitizer build runs about ten times slower: it plays a shorter while.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFrames = 3000;
#else
constexpr int kFrames = 20000;
#endif

class Game05LongRunTest : public GamesTesting::GameSceneWorld {};

int CountObjects(puddle::Engine& engine) {
  int count = 0;
  std::function<void(const puddle::SceneObject&)> visit = [&](const puddle::SceneObject& o) {
    ++count;
    for (const auto& child : o.Children()) visit(*child);
  };
  engine.ForEachRoot([&](puddle::SceneObject& root) {
    visit(root);
    return true;
  });
  return count;
}

TEST_F(Game05LongRunTest, EveryActionEndsAndTheBlockerNeverStaysHeld) {
  std::vector<std::string> errors;
  puddle::Log::SetSink([&](puddle::LogLevel level, std::string_view line) {
    if (level >= puddle::LogLevel::Error) errors.emplace_back(line);
  });
  LoadScene("Game05");
  Frames(2);
  auto& presenter = The<Presenter::GamePresenter>();
  std::vector<puddle::Ref<puddle::SceneObject>> targets{presenter.slime->OwnerRef()};
  for (const auto& [type, item] : presenter.itemDictionary.ToDictionary()) targets.push_back(item->OwnerRef());
  const int objectsAtStart = CountObjects(Engine());

  puddle::RandomGenerator child(5);
  const float w = static_cast<float>(puddle::Screen::Width()), h = static_cast<float>(puddle::Screen::Height());
  int held = 0, longestHeld = 0, actions = 0, mostObjects = 0;
  bool wasHeld = false;
  for (int frame = 0; frame < kFrames; ++frame) {
    const int roll = child.NextInt(40);
    if (roll < 2) {
      // One or two fingers: on things, or anywhere on the screen.
      const int fingers = 1 + child.NextInt(2);
      std::vector<puddle::Vector2> points;
      for (int f = 0; f < fingers; ++f) {
        if (child.NextInt(3) == 0) {
          points.push_back({static_cast<float>(child.NextInt(1000)) / 1000 * w, static_cast<float>(child.NextInt(1000)) / 1000 * h});
        } else {
          auto point = puddle::ScreenPointOf(targets[static_cast<size_t>(child.NextInt(static_cast<int>(targets.size())))]);
          ASSERT_TRUE(point);
          points.push_back(*point);
        }
      }
      for (int f = 0; f < fingers; ++f) puddle::Input::InjectFingerDown(f, points[static_cast<size_t>(f)]);
      Frames(1);
      for (int f = 0; f < fingers; ++f) puddle::Input::InjectFingerUp(f, points[static_cast<size_t>(f)]);
    }
    Frames(1);
    const bool isHeld = EventPreventer::IsPrevented();
    if (isHeld && !wasHeld) ++actions;
    wasHeld = isHeld;
    held = isHeld ? held + 1 : 0;
    longestHeld = std::max(longestHeld, held);
    ASSERT_LE(EventPreventer::PreventRequestCount().Value(), 1) << "two actions at once, frame " << frame;
    if (frame % 500 == 0) mostObjects = std::max(mostObjects, CountObjects(Engine()));
  }
  puddle::Log::ResetSink();
  EXPECT_EQ(errors, std::vector<std::string>{});
  EXPECT_GT(actions, kFrames / 400) << "the child got to play";
  // The longest action (the newspaper, 3.6 s) or a shape change (two changes and the hold).
  EXPECT_LE(longestHeld, 5 * 60);
  EXPECT_LE(mostObjects, objectsAtStart) << "nothing piles up";

  // Still answering.
  Frames(6 * 60);
  ASSERT_FALSE(EventPreventer::IsPrevented());
  Tap(presenter.itemDictionary[Model::ItemType::Bell]->OwnerRef());
  EXPECT_EQ(presenter.itemTypeTimelineDictionary[Model::ItemType::Bell]->State(), puddle::PlayState::Playing);
}

}  // namespace
}  // namespace Quibblo::Game05
