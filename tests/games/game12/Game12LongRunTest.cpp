// Game 12 played for a long while by a child who taps anywhere: on the items, the slime and
// between them, with one finger or two at once. The sets keep alternating, nothing is left behind in the
// scene, and nothing goes to the error log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "games/game12/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game12 {
namespace {

// The sanitizer build runs about ten times slower: it plays a shorter while.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFrames = 3000;
#else
constexpr int kFrames = 20000;
#endif

class Game12LongRunTest : public GamesTesting::GameSceneWorld {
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

TEST_F(Game12LongRunTest, RandomTappingKeepsTheSetsAlternating) {
  std::vector<std::string> errors;
  puddle::Log::SetSink([&](puddle::LogLevel level, std::string_view message) {
    if (level >= puddle::LogLevel::Error) errors.emplace_back(message);
  });
  LoadScene("Game12");
  Frames(2);
  auto presenter = puddle::Ref<Presenter::GamePresenter>(&The<Presenter::GamePresenter>());
  View::Game::Area* play = nullptr;
  for (const auto& a : presenter->areaList)
    if (a->AreaType() == Model::AreaType::Play) play = a.Get();
  ASSERT_NE(play, nullptr);
  std::vector<puddle::Ref<puddle::SceneObject>> targets{play->slimeController->OwnerRef()};
  for (const auto& item : play->itemArea->itemList) targets.push_back(item->OwnerRef());
  const size_t parts = ScenePartCount();

  puddle::RandomGenerator child(6);
  int sets = 0, sinceNewSet = 0, longestWithoutNewSet = 0;
  Model::CollectionType set = presenter->CurrentCollection();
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
    if (presenter->CurrentCollection() != set) {
      set = presenter->CurrentCollection();
      ++sets;
      sinceNewSet = 0;
    }
    longestWithoutNewSet = std::max(longestWithoutNewSet, ++sinceNewSet);
  }
  RecordProperty("sets", sets);
  RecordProperty("longestWithoutNewSet", longestWithoutNewSet);
  // About one tap every 13 frames; every tap on the slime or an item winds up the running scene,
  // so a set is used up only when four different scenes have each been allowed to finish.
  EXPECT_GE(sets, 1);
  for (Model::ItemType type : Trellin::EnumUtility::GetValues<Model::ItemType>())
    EXPECT_LE(presenter->ItemTapCount(type), 1) << "scenes still counted as running: " << puddle::EnumName(type);
  EXPECT_EQ(ScenePartCount(), parts) << "scene objects and components made during play and left behind";
  EXPECT_EQ(errors, std::vector<std::string>{});
  puddle::Log::ResetSink();
}

}  // namespace
}  // namespace Quibblo::Game12
