// Game 6 played for a long while by a child who taps anywhere: on the buttons, the slime and
// between them, with one finger or two at once. Rows keep coming, nothing is left behind in the
// scene, and nothing goes to the error log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "games/game06/interactor/GameInteractor.hpp"
#include "games/game06/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game06 {
namespace {

// The sanitizer build runs about ten times slower: it plays a shorter while.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFrames = 3000;
#else
constexpr int kFrames = 20000;
#endif

class Game06LongRunTest : public GamesTesting::GameSceneWorld {
 protected:
  // Scene objects and components, inactive ones included.
  size_t ScenePartCount() {
    size_t n = 0;
    std::function<void(const puddle::SceneObject&)> visit = [&](const puddle::SceneObject& o) {
      n += 1 + o.Components().size();
      for (const auto& child : o.Children()) visit(*child);
    };
    for (const puddle::SceneObject* root : Engine().ActiveScene()->GetRootObjects()) visit(*root);
    return n;
  }
};

TEST_F(Game06LongRunTest, RandomTappingKeepsTheRowsComing) {
  std::vector<std::string> errors;
  puddle::Log::SetSink([&](puddle::LogLevel level, std::string_view message) {
    if (level >= puddle::LogLevel::Error) errors.emplace_back(message);
  });
  LoadScene("Game06");
  Frames(2);
  auto interactor = puddle::Ref<Interactor::GameInteractor>(&The<Interactor::GameInteractor>());
  auto& presenter = The<Presenter::GamePresenter>();
  View::Game::Area* play = nullptr;
  for (const auto& a : presenter.areaList)
    if (a->AreaType() == Model::AreaType::Play) play = a.Get();
  ASSERT_NE(play, nullptr);
  std::vector<puddle::Ref<puddle::SceneObject>> targets{play->slimeNormal->OwnerRef()};
  for (const auto& b : play->buttonCharacterList) targets.push_back(b->OwnerRef());
  const size_t parts = ScenePartCount();

  puddle::RandomGenerator child(6);
  int rows = 0, sinceNewRow = 0, longestWithoutNewRow = 0;
  Model::Row row = interactor->CurrentRow();
  for (int frame = 0; frame < kFrames; ++frame) {
    if (child.NextInt(12) == 0) {
      // Mostly a button or the slime, sometimes anywhere; now and then two fingers at once.
      const int fingers = child.NextInt(6) == 0 ? 2 : 1;
      std::vector<puddle::Vector2> points;
      for (int finger = 0; finger < fingers; ++finger) {
        puddle::Vector2 point{static_cast<float>(child.NextInt(1278)), static_cast<float>(child.NextInt(2048))};
        if (child.NextInt(5) != 0) {
          const auto& target = targets[static_cast<size_t>(child.NextInt(static_cast<int>(targets.size())))];
          point = puddle::ScreenPointOf(target).value_or(point);
        }
        puddle::Input::InjectFingerDown(finger, point);
        points.push_back(point);
      }
      Frames(1);
      for (int finger = 0; finger < fingers; ++finger) puddle::Input::InjectFingerUp(finger, points[static_cast<size_t>(finger)]);
    }
    Frames(1);
    if (interactor->CurrentRow() != row) {
      row = interactor->CurrentRow();
      ++rows;
      sinceNewRow = 0;
    }
    longestWithoutNewRow = std::max(longestWithoutNewRow, ++sinceNewRow);
  }
  // About one tap every 13 frames: a row of five takes a few dozen taps by chance, not minutes.
  RecordProperty("rows", rows);
  RecordProperty("longestWithoutNewRow", longestWithoutNewRow);
  EXPECT_GE(rows, kFrames / 1200);
  EXPECT_LE(longestWithoutNewRow, 3600) << "a minute without a new row";
  EXPECT_EQ(ScenePartCount(), parts) << "scene objects and components made during play and left behind";
  EXPECT_EQ(errors, std::vector<std::string>{});
  puddle::Log::ResetSink();
}

}  // namespace
}  // namespace Quibblo::Game06
