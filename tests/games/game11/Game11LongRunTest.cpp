// Game 11 played for a long while in the real shell: up to three fingers pressing, holding, sliding
// and lifting at random, the header menu opened and closed now and then (with bells held as it
// opens). Whenever every finger is up the row is back at rest, nothing is left behind, and the
// process does not grow.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <optional>

#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Camera.hpp"
#include "games/game11/view/game/HandbellCollection.hpp"
#include "tests/engine/support/TempDir.hpp"
#include "tests/games/support/LongRunLength.hpp"
#include "tests/games/top/ShellApp.hpp"

namespace Quibblo::Game11 {
namespace {

using puddle::Input;
using puddle::testing::TempDir;
using Top::SceneManager;

constexpr int kFrames = GamesTesting::kLongRunFrames;

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

TEST(Game11LongRunTest, RandomFingersAndTheMenuNeverLeaveABellStuck) {
  TempDir data;
  Top::testing::ShellApp app(data.Path(), 11, {}, {"Game11"});
  app.ToTitle();
  // In through the header menu's entry, as a child would.
  app.Manager().LoadScene("Game01");
  app.Frames(10);
  ASSERT_TRUE(app.Tap("MenuCanvas/Header/MenuButton"));
  app.Frames(40);
  ASSERT_TRUE(app.Tap("MenuCanvas/Panel/ArrowRight"));
  app.Frames(40);
  ASSERT_TRUE(app.Tap("MenuCanvas/Panel/Pages/Page2/Game11/Button"));
  app.Frames(120);
  ASSERT_EQ(app.Scene(), "Game11");
  puddle::Ref<View::Game::HandbellCollection> bells =
      app.Find("HandbellCollection")->GetComponent<View::Game::HandbellCollection>();
  ASSERT_TRUE(bells);
  int presses = 0, releases = 0, menus = 0, quietChecks = 0;
  bells->OnTaikoPressAsObservable().Subscribe([&](Model::HandbellPitch) { ++presses; }).AddTo(*bells);
  bells->OnTaikoReleaseAsObservable().Subscribe([&](Model::HandbellPitch) { ++releases; }).AddTo(*bells);

  puddle::RandomGenerator random(1117);
  auto randomPoint = [&]() -> puddle::Vector2 {
    // Mostly on a bell, sometimes anywhere.
    if (random.NextInt(4) != 0) {
      const auto& bell = bells->handbellList[static_cast<size_t>(random.NextInt(8))];
      const puddle::Vector3 s = puddle::Camera::Main()->WorldToScreenPoint(bell->Owner().Position());
      return {s.x + static_cast<float>(random.NextInt(121) - 60), s.y + static_cast<float>(random.NextInt(201) - 100)};
    }
    // Below the header (screen points count from the bottom), whose menu button the run opens on purpose.
    return {static_cast<float>(random.NextInt(1278)), static_cast<float>(random.NextInt(1750))};
  };
  std::array<std::optional<puddle::Vector2>, 3> fingers;
  std::optional<size_t> firstObjects;
  long firstKilobytes = 0, lastKilobytes = 0;
  auto allUp = [&] {
    for (size_t f = 0; f < fingers.size(); ++f)
      if (fingers[f]) Input::InjectFingerUp(static_cast<int>(f), *fingers[f]), fingers[f].reset();
  };
  // Every finger up for a second: the row must be at rest, and the object count and the process size
  // must not creep.
  auto quietCheck = [&](int frame) {
    allUp();
    app.Seconds(1.0);
    SCOPED_TRACE("frame " + std::to_string(frame));
    ++quietChecks;
    EXPECT_FALSE(bells->isTapEach());
    for (const auto& bell : bells->handbellList) {
      EXPECT_FALSE(bell->isAnimPlaying()) << bell->Owner().Name();
      EXPECT_TRUE(bell->HandbellTimelineWait->Owner().ActiveSelf()) << bell->Owner().Name();
      EXPECT_FALSE(bell->HandbellTimelinePress->Owner().ActiveSelf()) << bell->Owner().Name();
    }
    const size_t objects = puddle::Object::LiveObjectCount();
    if (!firstObjects) firstObjects = objects, firstKilobytes = ResidentKilobytes();
    EXPECT_EQ(objects, *firstObjects);
    lastKilobytes = ResidentKilobytes();
  };

  for (int frame = 0; frame < kFrames; ++frame) {
    const int roll = random.NextInt(100);
    const size_t f = static_cast<size_t>(random.NextInt(3));
    if (roll < 6) {
      if (fingers[f]) Input::InjectFingerUp(static_cast<int>(f), *fingers[f]), fingers[f].reset();
      else fingers[f] = randomPoint(), Input::InjectFingerDown(static_cast<int>(f), *fingers[f]);
    } else if (roll < 10 && fingers[f]) {
      fingers[f] = randomPoint();  // a slide, maybe onto another bell or off the row
      Input::InjectFingerMove(static_cast<int>(f), *fingers[f]);
    }
    if (frame % 1500 == 700) {
      // The menu opens over whatever the other fingers hold, stays a moment, and closes (its taps
      // are finger 0's).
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
    ASSERT_TRUE(bells) << "the game was left at frame " << frame << ", now " << app.Scene();
    if (frame % 2000 == 1999) quietCheck(frame);
  }
  quietCheck(kFrames);
  EXPECT_EQ(app.Scene(), "Game11");
  EXPECT_GT(presses, kFrames / 100);
  // A bell pressed by two fingers rings twice and is put down once.
  EXPECT_GT(releases, presses * 3 / 4);
  EXPECT_LE(releases, presses);
  EXPECT_GE(menus, kFrames / 1500);
  EXPECT_GE(quietChecks, 2);
  if (GamesTesting::kLongRunMeasuresMemory) {
    EXPECT_LT(lastKilobytes - firstKilobytes, 4096) << "the process grew by " << lastKilobytes - firstKilobytes << " kB";
  }
}

}  // namespace
}  // namespace Quibblo::Game11
