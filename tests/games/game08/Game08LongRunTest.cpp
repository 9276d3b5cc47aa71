// Game 8 played for a long while by a restless child: the light is grabbed, dragged about, over
// slimes and into the dark, let go and grabbed again, other fingers tap the dark meanwhile. The
// arrangements keep coming round, no clear hangs once every slime has been found, the found list
// never holds more than the arrangement's slimes, and the scene does not grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "games/game08/interactor/GameInteractor.hpp"
#include "games/game08/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game08 {
namespace {

using puddle::Vector2;
using puddle::Vector3;

// The sanitizer build runs about ten times slower: it plays a shorter while.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFrames = 2000;
#else
constexpr int kFrames = 20000;
#endif
// From the last slime found to the next arrangement: the second's wait, the clear and the jingle.
constexpr int kLongestClear = 15 * 60;

int CountObjects(const puddle::Engine& engine) {
  int count = 0;
  std::function<void(const puddle::SceneObject&)> walk = [&](const puddle::SceneObject& o) {
    ++count;
    for (const auto& child : o.Children()) walk(*child);
  };
  for (const puddle::Scene* scene : engine.Scenes())
    for (const puddle::SceneObject* root : scene->GetRootObjects()) walk(*root);
  return count;
}

class Game08LongRunTest : public GamesTesting::GameSceneWorld {
 protected:
  static Vector2 ScreenOf(Vector3 world) {
    const Vector3 s = puddle::Camera::Main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
};

TEST_F(Game08LongRunTest, ArrangementsKeepComingWhateverTheChildDoes) {
  LoadScene("Game08");
  Frames(1);
  auto& interactor = The<Interactor::GameInteractor>();
  auto& presenter = The<Presenter::GamePresenter>();
  auto& light = *presenter.lightMask;
  const Vector2 offset = interactor.dragOffset;
  const Vector3 lowerLeft = puddle::Camera::Main()->ViewportToWorldPoint({0.05f, 0.05f, 0});
  const Vector3 upperRight = puddle::Camera::Main()->ViewportToWorldPoint({0.95f, 0.95f, 0});

  puddle::RandomGenerator rng(88);
  auto randomPoint = [&] {
    return Vector3{lowerLeft.x + static_cast<float>(rng.NextDouble()) * (upperRight.x - lowerLeft.x),
                   lowerLeft.y + static_cast<float>(rng.NextDouble()) * (upperRight.y - lowerLeft.y), 0};
  };
  bool down = false;
  Vector3 finger, target;
  std::optional<Vector2> tap;
  int objectsAtStart = 0, mostObjects = 0;
  int arrangement = interactor.ArrangementPatternIndex(), arrangementsShown = 1;
  int allFoundSince = -1, longestClear = 0;

  for (int frame = 0; frame < kFrames; ++frame) {
    if (!down && rng.NextInt(20) == 0) {
      // The finger goes down on the light (where the light sits minus the drag offset).
      const Vector3 at = light.Owner().Position();
      finger = {at.x - offset.x, at.y - offset.y, 0};
      puddle::Input::InjectFingerDown(0, ScreenOf(finger));
      down = true;
      target = randomPoint();
    } else if (down) {
      // Towards a slime of this arrangement most of the time, otherwise anywhere in the dark.
      if (rng.NextInt(60) == 0) {
        const auto& slimes = presenter.arrangementPatternList[static_cast<size_t>(arrangement)]->SlimeList();
        if (rng.NextInt(3) != 0 && !slimes.empty()) {
          const Vector3 s = slimes[static_cast<size_t>(rng.NextInt(static_cast<int>(slimes.size())))]->Owner().Position();
          target = {s.x - offset.x, s.y - offset.y, 0};
        } else {
          target = randomPoint();
        }
      }
      finger.x += (target.x - finger.x) * 0.15f;
      finger.y += (target.y - finger.y) * 0.15f;
      puddle::Input::InjectFingerMove(0, ScreenOf(finger));
      if (rng.NextInt(150) == 0) {
        puddle::Input::InjectFingerUp(0, ScreenOf(finger));
        down = false;
      }
    }
    // A second finger taps the dark now and then.
    if (tap.has_value()) {
      puddle::Input::InjectFingerUp(1, *tap);
      tap.reset();
    } else if (rng.NextInt(90) == 0) {
      tap = ScreenOf(randomPoint());
      puddle::Input::InjectFingerDown(1, *tap);
    }
    Frames(1);

    const int count = interactor.FoundSlimeIndexList().Count();
    ASSERT_LE(count, presenter.SlimeCount()) << "frame " << frame;
    if (count == presenter.SlimeCount() && allFoundSince < 0) allFoundSince = frame;
    if (interactor.ArrangementPatternIndex() != arrangement) {
      ASSERT_EQ(interactor.ArrangementPatternIndex(), (arrangement + 1) % presenter.ArrangementPatternCount());
      arrangement = interactor.ArrangementPatternIndex();
      ++arrangementsShown;
      allFoundSince = -1;
    }
    if (allFoundSince >= 0) longestClear = std::max(longestClear, frame - allFoundSince);
    if (frame % 500 == 0) {
      const int objects = CountObjects(Engine());
      if (frame == 500) objectsAtStart = objects;
      mostObjects = std::max(mostObjects, objects);
    }
  }
  if (down) puddle::Input::InjectFingerUp(0, ScreenOf(finger));
  Frames(1);
  EXPECT_LE(longestClear, kLongestClear) << "a clear never ended";
  // The child finds every slime of an arrangement within a few seconds of wandering.
  EXPECT_GE(arrangementsShown, 1 + kFrames / 2000);
  EXPECT_LE(mostObjects, objectsAtStart + 20) << "the scene keeps growing";
}

}  // namespace
}  // namespace Quibblo::Game08
