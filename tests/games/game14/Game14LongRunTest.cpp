// Game 14 played for a long while with random touches of up to ten fingers, drags, and the header
// menu opened and closed now and then: every rocket bursts, every burst goes, the sky never holds
// more than the touches can have put there, and the presenter keeps nothing of finished rockets.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "games/game14/presenter/GamePresenter.hpp"
#include "games/game14/view/game/hanabiBloom.hpp"
#include "games/game14/view/game/hanabiStart.hpp"
#include "games/top/SceneManager.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game14 {
namespace {

constexpr int kFrames = GamesTesting::kLongRunFrames;

class Game14LongRunTest : public GamesTesting::GameSceneWorld {};

TEST_F(Game14LongRunTest, RandomTouchesNeverLeaveRocketsOrBurstsBehind) {
  LoadScene("Game14");
  auto& presenter = The<Presenter::GamePresenter>();
  puddle::RandomGenerator child(14);
  puddle::Ref<puddle::SceneObject> panel;  // the open header menu, while there is one
  std::vector<int> down;                   // fingers on the screen
  int mostObjects = 0;
  size_t mostSubscriptions = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    // Fingers lift, move or touch down; now and then a whole hand at once.
    std::vector<int> still, lifted;
    for (int finger : down) {
      if (child.NextInt(4) == 0) {
        puddle::Input::InjectFingerUp(finger, {1, 1});
        lifted.push_back(finger);
      } else {
        puddle::Input::InjectFingerMove(finger,
                                        {static_cast<float>(child.NextInt(1278)), static_cast<float>(child.NextInt(2048))});
        still.push_back(finger);
      }
    }
    down = still;
    int touches = child.NextInt(30) == 0 ? 10 : (child.NextInt(8) == 0 ? 1 : 0);
    for (int finger = 0; finger < 10 && touches > 0; ++finger) {
      if (std::find(down.begin(), down.end(), finger) != down.end()) continue;
      if (std::find(lifted.begin(), lifted.end(), finger) != lifted.end()) continue;
      puddle::Input::InjectFingerDown(finger, {static_cast<float>(child.NextInt(1278)), static_cast<float>(child.NextInt(2048))});
      down.push_back(finger);
      --touches;
    }
    // The header menu opens and closes now and then.
    if (child.NextInt(600) == 0) {
      if (panel) {
        puddle::Destroy(panel);
        panel = {};
      } else {
        panel = puddle::SceneObject::Create("Panel");
        panel->SetTag(Top::SceneManager::kMenuCanvasTag);
      }
    }
    Frames(1);
    mostObjects = std::max(mostObjects, presenter.SlimeContainer->ChildCount());
    mostSubscriptions = std::max(mostSubscriptions, presenter.DestroyDisposables().Count());
  }
  for (int finger : down) puddle::Input::InjectFingerUp(finger, {1, 1});
  if (panel) puddle::Destroy(panel);
  Seconds(6);  // the highest rocket arrives and its burst ends
  EXPECT_EQ(presenter.SlimeContainer->ChildCount(), 0) << "a rocket or a burst stayed on the sky";
  // Ten fingers every half second at most: rockets rise for under two seconds, bursts last under three.
  EXPECT_GE(mostObjects, 10) << "the child never launched a handful of rockets at once";
  EXPECT_LE(mostObjects, 200);
  EXPECT_LE(mostSubscriptions, 200u) << "finished rockets leave subscriptions behind";
}

}  // namespace
}  // namespace Quibblo::Game14
