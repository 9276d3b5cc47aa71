// The drift rules of game 1's slimes and walls, on small bodies built in code.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "games/game01/view/game/SlimeContainer.hpp"
#include "games/game01/view/game/Wall.hpp"

namespace Quibblo::Game01::View::Game {
namespace {

using puddle::Ref;
using puddle::SceneObject;
using puddle::Vector2;

// One slime of radius 1 without gravity or drag, so its velocity changes only through the slime's
// own rules, a collision or the test itself. The Rigidbody2D is assigned by hand before the first
// frame, as no scene content does it here.
class SlimeMotionTest : public ::testing::Test {
 protected:
  SlimeMotionTest() {
    engine.SetActiveScene(&engine.CreateScene("Test"));
    puddle::Physics2D::SetGravity({0, 0});
    auto o = SceneObject::Create("Slime");
    body = o->AddComponent<puddle::Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetLinearDrag(0);
    o->AddComponent<puddle::CircleCollider2D>()->SetRadius(1);
    slime = o->AddComponent<SlimeContainer>();
    slime->rigidbody = body;
    slime->SetSpeed({1.0f, 3.0f, 1.0f});
    engine.StepFrames(1);
  }

  // Declared first so that it is built before the two Refs and destroyed after them.
  puddle::Engine engine;
  Ref<puddle::Rigidbody2D> body;
  Ref<SlimeContainer> slime;
};

TEST_F(SlimeMotionTest, APushIsGivenOnlyWithoutAPositiveVelocityComponent) {
  struct Case {
    Vector2 velocity;
    bool pushed;
  };
  // One component above zero is enough to refuse the push, however small: 1e-30 counts, and so
  // does (-1, 0.5). With both at zero or below, as in (0, -2), the push is given.
  const Case cases[] = {{{0, 0}, true},      {{-1, -0.5f}, true}, {{0, -2}, true},
                        {{0.5f, -1}, false}, {{-1, 0.5f}, false}, {{1e-30f, 0}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.velocity.x) + "," + std::to_string(c.velocity.y));
    puddle::Random::InitState(3);
    // Draws the same two numbers StartMoving will draw, a before b. Setting the seed again below
    // rewinds the generator, so the expected direction is known without looking inside the slime.
    int a = puddle::Random::Range(-179, 179), b = puddle::Random::Range(-179, 179);
    ASSERT_FALSE(a == 0 && b == 0) << "the seed must give a real push";
    puddle::Random::InitState(3);
    slime->SetSpeed({0.5f, 1000.0f, 0.0f});  // no speed band in the way
    body->SetVelocity(c.velocity);
    slime->StartMoving();
    engine.StepFrames(3);  // the force acts in the next fixed step
    Vector2 v = body->Velocity();
    if (c.pushed) {
      // The push is (baseSpeed·a, baseSpeed·b): the velocity changed along that direction.
      Vector2 dv = v - c.velocity;
      // Needed before the direction check, which a velocity change of zero would pass as 0 = 0.
      EXPECT_GT(dv.Magnitude(), 0.01f);
      // Two vectors are parallel when their cross product is zero. With a = 100 and b = 50, a
      // change of (2, 1) gives 2·50 = 1·100. The tolerance grows with the change and with the
      // largest draw, 179.
      EXPECT_NEAR(dv.x * static_cast<float>(b), dv.y * static_cast<float>(a), 0.02f * dv.Magnitude() * 179);
    } else {
      EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
      EXPECT_NEAR(v.y, c.velocity.y, 1e-4f);
    }
  }
}

TEST_F(SlimeMotionTest, TheSpeedIsStepped1Point1PerFrameIntoItsBand) {
  slime->SetSpeed({1.0f, 3.0f, 1.0f});
  body->SetVelocity({6, 0});
  engine.StepFrames(1);
  EXPECT_NEAR(body->Velocity().x, 6 / 1.1f, 1e-3f);
  // Eight divisions by 1.1 bring 6 down to about 2.8, the first value under 3, and there it stays.
  // The last step can't go below 3 / 1.1, which is the lower limit checked here.
  engine.StepFrames(20);
  EXPECT_LE(body->Velocity().Magnitude(), 3.0f + 1e-3f);
  EXPECT_GT(body->Velocity().Magnitude(), 3.0f / 1.1f);

  body->SetVelocity({0, -0.5f});
  engine.StepFrames(1);
  EXPECT_NEAR(body->Velocity().y, -0.55f, 1e-3f);
  // Upwards it works the same way: 0.5 times 1.1 eight times is about 1.07, past the minimum of 1
  // by less than one step.
  engine.StepFrames(20);
  EXPECT_GE(body->Velocity().Magnitude(), 1.0f - 1e-3f);
  EXPECT_LT(body->Velocity().Magnitude(), 1.1f + 1e-3f);

  // Multiplying zero by 1.1 gives zero, so the speed band alone can't set a resting body moving.
  // StartMoving is not called in this test.
  body->SetVelocity({0, 0});
  engine.StepFrames(5);
  EXPECT_EQ(body->Velocity(), (Vector2{0, 0}));  // at rest stays at rest
}

TEST_F(SlimeMotionTest, ADriftingSlimeThatComesToRestIsPushedAgainAndAStoppedOneIsNot) {
  puddle::Random::InitState(3);
  slime->SetSpeed({1.0f, 3.0f, 1.0f});
  slime->StartMoving();
  engine.StepFrames(3);
  ASSERT_GT(body->Velocity().Magnitude(), 0.5f);
  body->SetVelocity({0, 0});  // pressed to a halt in a corner
  // This stops two frames short of the limit and the next call goes two frames past it, so the
  // push is pinned to the constant without depending on the exact frame.
  engine.StepFrames(SlimeContainer::kRestFramesBeforePush - 2);
  EXPECT_EQ(body->Velocity(), (Vector2{0, 0}));  // a moment of rest is allowed
  engine.StepFrames(4);
  EXPECT_GT(body->Velocity().Magnitude(), 0.5f);  // then it drifts off again

  slime->StopMoving();  // held for a shape change
  engine.StepFrames(3 * SlimeContainer::kRestFramesBeforePush);
  EXPECT_EQ(body->Velocity(), (Vector2{0, 0}));
}

TEST_F(SlimeMotionTest, ASlimeSlidingAlongAWallIsTurnedOffItAtTheSameSpeed) {
  // A floor without a bouncy material: a glancing hit does not bounce, the slime slides along it.
  auto floor = SceneObject::Create("Floor");
  floor->SetPosition({0, -2, 0});
  floor->AddComponent<puddle::BoxCollider2D>()->SetSize({100, 2});  // top face at y = -1
  // The circle's lowest point is at -0.98, a gap of 0.02 above the floor's top face.
  body->Owner().SetPosition({0, 0.02f, 0});
  slime->SetSpeed({1.0f, 3.0f, 1.0f});
  slime->StartMoving();
  // Lets the push from StartMoving act first; the velocity set next would otherwise have it added
  // on top. The new speed, about 2.02, lies inside the band and is not rescaled.
  engine.StepFrames(1);
  body->SetVelocity({2, -0.3f});
  engine.StepFrames(12);
  ASSERT_NEAR(body->Velocity().y, 0.0f, 1e-3f) << "the hit should not have bounced";
  int frames = 12;
  float speedBefore = 0;
  // Runs until the slime first moves upwards, keeping the speed of the frame before the turn. The
  // count starts at 12 for the frames already stepped.
  while (body->Velocity().y <= 0 && frames < 120) {
    speedBefore = body->Velocity().Magnitude();  // friction slows the slide a little
    engine.StepFrames(1);
    ++frames;
  }
  EXPECT_LE(frames, SlimeContainer::kWallFramesBeforeLeaving + 15);
  EXPECT_GT(body->Velocity().x, 0);  // still on its way
  // Vertical speed divided by total speed is the sine of the angle at which the slime leaves the
  // wall.
  EXPECT_NEAR(body->Velocity().y / body->Velocity().Magnitude(), SlimeContainer::kLeaveSlope, 0.01f);
  EXPECT_NEAR(body->Velocity().Magnitude(), speedBefore, 0.02f);
  engine.StepFrames(30);
  EXPECT_GT(body->Owner().Position().y, 0.1f);  // off the floor
}

// No frame is stepped after the call: the velocity must be zero at once.
TEST_F(SlimeMotionTest, StopMovingZeroesTheVelocity) {
  body->SetVelocity({2, 2});
  slime->StopMoving();
  EXPECT_EQ(body->Velocity(), (Vector2{0, 0}));
}

TEST(WallTest, WallsAreFiveUnitsThickJustOutsideTheViewport) {
  puddle::Engine engine;
  engine.SetActiveScene(&engine.CreateScene("Walls"));
  auto root = SceneObject::Create("Walls");
  auto* wall = root->AddComponent<Wall>();
  Ref<puddle::BoxCollider2D> sides[4];
  const char* names[] = {"Top", "Bottom", "Right", "Left"};
  for (int i = 0; i < 4; ++i) sides[i] = SceneObject::Create(names[i], root)->AddComponent<puddle::BoxCollider2D>();
  wall->boxColliderTop = sides[0];
  wall->boxColliderBottom = sides[1];
  wall->boxColliderRight = sides[2];
  wall->boxColliderLeft = sides[3];
  // The corners span 12.78 by 20.48. Top and bottom are 12.78 + 2·5 = 22.78 wide, which closes the
  // corners, and their centres lie at 10.24 + 2.5 = 12.74. The side walls' centres lie at 6.39 +
  // 2.5 = 8.89.
  wall->Fit({-6.39f, -10.24f, 0}, {6.39f, 10.24f, 1});
  struct Expect {
    Vector2 size, offset;
  };
  const Expect expected[] = {
      {{22.78f, 5}, {0, 12.74f}}, {{22.78f, 5}, {0, -12.74f}}, {{5, 20.48f}, {8.89f, 0}}, {{5, 20.48f}, {-8.89f, 0}}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_NEAR(sides[i]->Size().x, expected[i].size.x, 1e-4f);
    EXPECT_NEAR(sides[i]->Size().y, expected[i].size.y, 1e-4f);
    EXPECT_NEAR(sides[i]->Offset().x, expected[i].offset.x, 1e-4f);
    EXPECT_NEAR(sides[i]->Offset().y, expected[i].offset.y, 1e-4f);
  }
}

}  // namespace
}  // namespace Quibblo::Game01::View::Game
