// Game 17 played for a long while in the real shell: one to three fingers tapping the drums, the
// slime and anywhere, sometimes sliding, the header menu opened and closed now and then. Whenever
// the taps stop the slime goes back to its idle in its usual shape, no burst is left showing,
// nothing is left behind and the process does not grow.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <optional>

#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Camera.hpp"
#include "games/game17/presenter/GamePresenter.hpp"
#include "tests/engine/support/TempDir.hpp"
#include "tests/games/top/ShellApp.hpp"

namespace Quibblo::Game17 {
namespace {

using puddle::Input;
using puddle::testing::TempDir;
using Top::SceneManager;

// The sanitizer build runs about ten times slower: it plays a shorter while.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFrames = 3000;
#else
constexpr int kFrames = 20000;
#endif

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

TEST(Game17LongRunTest, RandomTapsAndTheMenuAlwaysEndInTheIdle) {
  TempDir data;
  Top::testing::ShellApp app(data.Path(), 17, {}, {"Game17"});
  app.ToTitle();
  // In through the header menu's entry, as a child would.
  app.Manager().LoadScene("Game01");
  app.Frames(10);
  ASSERT_TRUE(app.Tap("MenuCanvas/Header/MenuButton"));
  app.Frames(40);
  ASSERT_TRUE(app.Tap("MenuCanvas/Panel/ArrowRight"));
  app.Frames(40);
  ASSERT_TRUE(app.Tap("MenuCanvas/Panel/Pages/Page2/Game17/Button"));
  app.Frames(120);
  ASSERT_EQ(app.Scene(), "Game17");
  puddle::Ref<Presenter::GamePresenter> presenter = app.Find("Presenter")->GetComponent<Presenter::GamePresenter>();
  ASSERT_TRUE(presenter);
  puddle::Ref<View::Game::Slime> slime = presenter->slime;
  int drums = 0, slimeTaps = 0, menus = 0, quietChecks = 0;
  presenter->taikoCollection->OnClickedAsObservable().Subscribe([&](Model::TaikoType) { ++drums; }).AddTo(*presenter);
  slime->OnClickedAsObservable().Subscribe([&](const puddle::Unit&) { ++slimeTaps; }).AddTo(*presenter);

  puddle::RandomGenerator random(1717);
  auto randomPoint = [&]() -> puddle::Vector2 {
    // Mostly on a drum or the slime, sometimes anywhere below the header (screen points count from
    // the bottom; the run opens the menu on purpose).
    const int pick = random.NextInt(6);
    if (pick < 4) {
      const puddle::SceneObject& target =
          pick == 3 ? slime->Owner() : presenter->taikoCollection->taikoList[static_cast<size_t>(pick)]->Owner();
      const puddle::Vector3 s = puddle::Camera::Main()->WorldToScreenPoint(target.Position());
      return {s.x + static_cast<float>(random.NextInt(101) - 50), s.y + static_cast<float>(random.NextInt(101) - 50)};
    }
    return {static_cast<float>(random.NextInt(1278)), static_cast<float>(random.NextInt(1750))};
  };
  std::array<std::optional<puddle::Vector2>, 3> fingers;
  std::optional<size_t> firstObjects;
  long firstKilobytes = 0, lastKilobytes = 0;
  auto allUp = [&] {
    for (size_t f = 0; f < fingers.size(); ++f)
      if (fingers[f]) Input::InjectFingerUp(static_cast<int>(f), *fingers[f]), fingers[f].reset();
  };
  auto quietCheck = [&](int frame) {
    allUp();
    app.Seconds(2.0);
    SCOPED_TRACE("frame " + std::to_string(frame));
    ++quietChecks;
    EXPECT_TRUE(slime->SlimeWaitTimeline->Owner().ActiveSelf());
    for (const auto& action : {slime->SlimeTaikoTimeline, slime->SlimeTaikoTimeline_Left, slime->SlimeTaikoTimeline_Right,
                               slime->SlimeSquareTimeline, slime->SlimeGizagizaTimeline})
      EXPECT_FALSE(action->Owner().ActiveSelf()) << action->Owner().Name();
    EXPECT_TRUE(slime->Owner().Find("Visual/Base")->ActiveSelf());
    EXPECT_FALSE(slime->Owner().Find("Visual/Square")->ActiveSelf());
    EXPECT_FALSE(slime->Owner().Find("Visual/Spine")->ActiveSelf());
    for (const auto& taiko : presenter->taikoCollection->taikoList) EXPECT_FALSE(taiko->Owner().Find("Strike")->ActiveSelf());
    const size_t objects = puddle::Object::LiveObjectCount();
    if (!firstObjects) firstObjects = objects, firstKilobytes = ResidentKilobytes();
    EXPECT_EQ(objects, *firstObjects);
    lastKilobytes = ResidentKilobytes();
  };

  for (int frame = 0; frame < kFrames; ++frame) {
    const int roll = random.NextInt(100);
    const size_t f = static_cast<size_t>(random.NextInt(3));
    if (roll < 8) {
      if (fingers[f]) Input::InjectFingerUp(static_cast<int>(f), *fingers[f]), fingers[f].reset();
      else fingers[f] = randomPoint(), Input::InjectFingerDown(static_cast<int>(f), *fingers[f]);
    } else if (roll < 11 && fingers[f]) {
      fingers[f] = randomPoint();
      Input::InjectFingerMove(static_cast<int>(f), *fingers[f]);
    }
    if (frame % 1500 == 700) {
      // The menu opens (finger 0 taps it) and closes, other fingers possibly still down.
      if (fingers[0]) Input::InjectFingerUp(0, *fingers[0]), fingers[0].reset(), app.Frames(1);
      ASSERT_TRUE(app.Tap("MenuCanvas/Header/MenuButton"));
      app.Frames(40);
      EXPECT_EQ(app.Manager().menuStatus, SceneManager::MenuStatus::Open);
      allUp();
      app.Frames(20);
      ASSERT_TRUE(app.Tap("MenuCanvas/Panel/Close"));
      app.Frames(40);
      EXPECT_EQ(app.Manager().menuStatus, SceneManager::MenuStatus::Close);
      ++menus;
    }
    app.Frames(1);
    ASSERT_TRUE(slime) << "the game was left at frame " << frame << ", now " << app.Scene();
    if (frame % 2000 == 1999) quietCheck(frame);
  }
  quietCheck(kFrames);
  EXPECT_EQ(app.Scene(), "Game17");
  EXPECT_GT(drums, kFrames / 100);
  EXPECT_GT(slimeTaps, kFrames / 400);
  EXPECT_GE(menus, kFrames / 1500);
  EXPECT_GE(quietChecks, 2);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(lastKilobytes - firstKilobytes, 4096) << "the process grew by " << lastKilobytes - firstKilobytes << " kB";
#endif
}

}  // namespace
}  // namespace Quibblo::Game17
