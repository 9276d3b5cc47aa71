// Game 1 played for a long while: the slimes keep drifting and bouncing, and none of them sticks
// to a wall or stands still, whichever arrangement was drawn and whatever the child taps.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "games/game01/interactor/GameInteractor.hpp"
#include "games/game01/presenter/GamePresenter.hpp"
#include "games/game01/view/game/LayoutPattern.hpp"
#include "games/game01/view/game/SlimeContainer.hpp"
#include "games/game01/view/game/Wall.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game01 {
namespace {

using puddle::Ref;
using View::Game::SlimeContainer;

// The sanitizer build runs about ten times slower: it plays a shorter while.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFrames = 3000;
#else
constexpr int kFrames = 20000;
#endif
constexpr int kLongestStretch = 120;  // two seconds

class Game01LongRunTest : public GamesTesting::GameSceneWorld {};

TEST_F(Game01LongRunTest, NoSlimeStaysOnAWallOrAtRestForMoreThanTwoSeconds) {
  std::set<int> layoutsPlayed;
  // Seeds until every arrangement has been played once.
  for (uint64_t seed = 8; layoutsPlayed.size() < 3 && seed < 40; ++seed) {
    puddle::Random::InitState(seed);
    LoadScene("Game01");
    Frames(1);
    auto& interactor = The<Interactor::GameInteractor>();
    const int layout = interactor.CurrentLayoutPatternIndex();
    if (!layoutsPlayed.insert(layout).second) continue;
    SCOPED_TRACE("layout " + std::to_string(layout) + ", seed " + std::to_string(seed));
    auto& wall = The<View::Game::Wall>();
    const std::vector<Ref<puddle::BoxCollider2D>> walls{wall.boxColliderTop, wall.boxColliderBottom,
                                                        wall.boxColliderRight, wall.boxColliderLeft};
    std::vector<Ref<SlimeContainer>> slimes;
    for (const auto& l : The<Presenter::GamePresenter>().layoutPatternList)
      if (l->Index() == layout) slimes = l->slimeContainerList;
    ASSERT_FALSE(slimes.empty());

    puddle::RandomGenerator taps(seed);
    std::map<int, int> onWall, atRest, longestOnWall, longestAtRest;
    int bounces = 0;
    std::vector<puddle::Vector2> lastVelocity(slimes.size());
    for (int frame = 0; frame < kFrames; ++frame) {
      // Now and then the child taps one of the slimes.
      if (taps.NextInt(240) == 0) {
        Tap(slimes[static_cast<size_t>(taps.NextInt(static_cast<int>(slimes.size())))]->OwnerRef());
        ++frame;  // a tap takes two frames
      } else {
        Frames(1);
      }
      for (size_t i = 0; i < slimes.size(); ++i) {
        const SlimeContainer& slime = *slimes[i];
        const int index = slime.Index();
        // Slimes held for a shape change stand still on purpose, at a wall or not.
        bool touching = false;
        for (const auto& w : walls) touching = touching || slime.collider->IsTouching(*w);
        onWall[index] = touching && slime.IsDrifting() ? onWall[index] + 1 : 0;
        const bool resting = slime.IsDrifting() && slime.rigidbody->Velocity().Magnitude() < 0.2f;
        atRest[index] = resting ? atRest[index] + 1 : 0;
        longestOnWall[index] = std::max(longestOnWall[index], onWall[index]);
        longestAtRest[index] = std::max(longestAtRest[index], atRest[index]);
        const puddle::Vector2 v = slime.rigidbody->Velocity();
        if (v.x * lastVelocity[i].x < 0 || v.y * lastVelocity[i].y < 0) ++bounces;
        lastVelocity[i] = v;
      }
    }
    for (const auto& slime : slimes) {
      SCOPED_TRACE("slime " + std::to_string(slime->Index()));
      EXPECT_LE(longestOnWall[slime->Index()], kLongestStretch);
      EXPECT_LE(longestAtRest[slime->Index()], kLongestStretch);
    }
    // They bounce: every slime turns round many times over the run.
    EXPECT_GT(bounces, static_cast<int>(slimes.size()) * kFrames / 600);
  }
  EXPECT_EQ(layoutsPlayed.size(), 3u);
}

}  // namespace
}  // namespace Quibblo::Game01
