// Game 2 played for a long while by a child who taps both slimes and anywhere else, now and then
// with two fingers: every scene gives its slime back, the counters stay in their series, nothing
// piles up in the scene, and both slimes still answer at the end.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "games/game02/interactor/GameInteractor.hpp"
#include "games/game02/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game02 {
namespace {

using Model::AreaType;

// The sanitizer build runs about ten times slower: it plays a shorter while.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFrames = 3000;
#else
constexpr int kFrames = 20000;
#endif

class Game02LongRunTest : public GamesTesting::GameSceneWorld {};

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

TEST_F(Game02LongRunTest, EverySceneGivesItsSlimeBack) {
  std::vector<std::string> errors;
  puddle::Log::SetSink([&](puddle::LogLevel level, std::string_view line) {
    if (level >= puddle::LogLevel::Error) errors.emplace_back(line);
  });
  LoadScene("Game02");
  Frames(2);
  auto& presenter = The<Presenter::GamePresenter>();
  auto& interactor = The<Interactor::GameInteractor>();
  std::map<AreaType, puddle::Ref<View::Game::SlimeNormal>> slimes;
  for (const auto& area : presenter.areaList) slimes[area->AreaType()] = area->slimeNormal;
  const int objectsAtStart = CountObjects(Engine());

  puddle::RandomGenerator child(11);
  const float w = static_cast<float>(puddle::Screen::Width()), h = static_cast<float>(puddle::Screen::Height());
  std::map<AreaType, int> untappable, longestUntappable, scenes;
  int mostObjects = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (child.NextInt(30) == 0) {
      const int fingers = 1 + child.NextInt(2);
      std::vector<puddle::Vector2> points;
      for (int f = 0; f < fingers; ++f) {
        const int pick = child.NextInt(5);
        if (pick < 2) {
          points.push_back(*puddle::ScreenPointOf(slimes[pick == 0 ? AreaType::Upper : AreaType::Lower]->OwnerRef()));
        } else {
          points.push_back({static_cast<float>(child.NextInt(1000)) / 1000 * w, static_cast<float>(child.NextInt(1000)) / 1000 * h});
        }
      }
      for (int f = 0; f < fingers; ++f) puddle::Input::InjectFingerDown(f, points[static_cast<size_t>(f)]);
      Frames(1);
      for (int f = 0; f < fingers; ++f) puddle::Input::InjectFingerUp(f, points[static_cast<size_t>(f)]);
    }
    Frames(1);
    for (auto& [type, slime] : slimes) {
      const bool tappable = slime->TapEnabled();
      if (!tappable && untappable[type] == 0) ++scenes[type];
      untappable[type] = tappable ? 0 : untappable[type] + 1;
      longestUntappable[type] = std::max(longestUntappable[type], untappable[type]);
      const int counter = interactor.CurrentAreaStepCounter()[type];
      ASSERT_GE(counter, 0);
      ASSERT_LT(counter, presenter.GetStepsCountForArea(type));
    }
    if (frame % 500 == 0) mostObjects = std::max(mostObjects, CountObjects(Engine()));
  }
  puddle::Log::ResetSink();
  EXPECT_EQ(errors, std::vector<std::string>{});
  for (auto& [type, slime] : slimes) {
    SCOPED_TRACE(puddle::EnumName(type));
    EXPECT_GT(scenes[type], kFrames / 600) << "the child got to play";
    EXPECT_LE(longestUntappable[type], 4 * 60) << "no scene keeps its slime longer than its signal";
  }
  EXPECT_LE(mostObjects, objectsAtStart) << "nothing piles up";
  Frames(4 * 60);
  for (auto& [type, slime] : slimes) {
    ASSERT_TRUE(slime->TapEnabled());
    Tap(slime->OwnerRef());
    EXPECT_FALSE(slime->TapEnabled()) << "a scene starts";
  }
}

}  // namespace
}  // namespace Quibblo::Game02
