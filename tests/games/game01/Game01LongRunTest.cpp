// Game 1 played for a long while: the slimes keep drifting and bouncing, none of them sticks to a
// wall or stands still, and none drifts under the header menu button, whichever arrangement was
// drawn, whatever the child taps, on the reference screen and on a tall phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/render/Camera.hpp"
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
constexpr int kFrames = 2000;
#else
constexpr int kFrames = 20000;
#endif
constexpr int kLongestStretch = 120;  // two seconds
// The header menu button: 142 × 144 reference pixels, its centre 110 pixels in from the screen's
// upper right corner (1 reference pixel is 1/100 unit).
constexpr float kButtonNear = 1.10f - 0.72f, kButtonFar = 1.10f + 0.72f;

class Game01LongRunTest : public GamesTesting::GameSceneWorld, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(Game01LongRunTest, NoSlimeStaysOnAWallOrAtRestOrGoesUnderTheMenuButton) {
  puddle::Screen::SetSize(GetParam().first, GetParam().second);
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
    std::vector<Ref<puddle::BoxCollider2D>> walls{wall.boxColliderTop, wall.boxColliderBottom, wall.boxColliderRight,
                                                  wall.boxColliderLeft};
    if (const puddle::SceneObject* guard = Engine().ActiveScene()->Find("MenuButtonGuard"))
      walls.push_back(guard->GetComponent<puddle::BoxCollider2D>());
    const puddle::Vector3 corner = puddle::Camera::Main()->ViewportToWorldPoint({1, 1, 0});
    const puddle::Rect button{corner.x - kButtonFar, corner.y - kButtonFar, kButtonFar - kButtonNear, kButtonFar - kButtonNear};
    int framesUnderTheButton = 0;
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
        // The drawing fits its collider's circle (the content test says so): the circle stays clear.
        const puddle::Vector3 c = slime.Owner().Position();
        const float nearestX = std::clamp(c.x, button.XMin(), button.XMax());
        const float nearestY = std::clamp(c.y, button.YMin(), button.YMax());
        const float r = slime.collider->Radius() * slime.Owner().LocalScale().x;
        framesUnderTheButton += (c.x - nearestX) * (c.x - nearestX) + (c.y - nearestY) * (c.y - nearestY) < r * r;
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
    EXPECT_EQ(framesUnderTheButton, 0);
  }
  EXPECT_EQ(layoutsPlayed.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Screens, Game01LongRunTest, ::testing::Values(std::pair{1278, 2048}, std::pair{1080, 2340}),
                         [](const auto& paramInfo) {
                           return std::to_string(paramInfo.param.first) + "x" + std::to_string(paramInfo.param.second);
                         });

}  // namespace
}  // namespace Quibblo::Game01
