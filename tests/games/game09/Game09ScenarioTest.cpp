// Game 9 as the child plays it: the real scene, headless, with taps on the dishes; the level and
// the feedings kept by the run's service registry across visits.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.hpp"
#include "games/game09/model/GameStateService.hpp"
#include "games/game09/model/MasterData.hpp"
#include "games/game09/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Core/MusicPlayer.hpp"
#include "trellin/Core/ServiceContainer.hpp"

namespace Quibblo::Game09 {
namespace {

using Model::FoodPosition;
using puddle::Ref;

class Game09ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  Game09ScenarioTest() { Open(); }
  // A visit: the scene opens and plays its first frames.
  void Open() {
    LoadScene("Game09");
    Frames(2);
    presenter = &The<Presenter::GamePresenter>();
    master = Model::MasterData::Current();
    played.clear();
    presenter->soundManager->PlayedAsObservable()
        .Subscribe([this](const Ref<puddle::AudioClip>& clip) { played.push_back(clip.Get()); })
        .AddTo(*presenter->soundManager);
  }
  Model::GameStateService& State() { return Trellin::ServiceContainer::Current()->Resolve<Model::GameStateService>(); }
  Ref<View::Game::Food> FoodAt(FoodPosition p) {
    for (const auto& f : presenter->foodCollection->foods)
      if (f->GetFoodPosition() == p) return f;
    return {};
  }
  Ref<puddle::PlayableDirector> Feeding(FoodPosition p) { return presenter->FoodClickedTimelines[p]; }
  static bool Playing(const Ref<puddle::PlayableDirector>& d) { return d->State() == puddle::PlayState::Playing; }
  std::string Label() const { return presenter->slimeLevelWindow->LevelText->GetText(); }
  template <class F>
  int FramesUntil(F done, int limit = 900) {
    int n = 0;
    while (!done() && n < limit) Frames(1), ++n;
    return n;
  }
  // A tap on the dish, and its feeding played to its end.
  void Feed(FoodPosition p) {
    Tap(FoodAt(p)->OwnerRef());
    ASSERT_TRUE(Playing(Feeding(p))) << puddle::EnumName(p);
    FramesUntil([&] { return !Playing(Feeding(p)); }, 300);
    ASSERT_TRUE(FoodAt(p)->EnableTap());
  }
  void WaitForLevelUpEnd() {
    FramesUntil([&] { return !Playing(presenter->SlimeLevelUP); }, 300);
    Seconds(Presenter::GamePresenter::kAfterLevelUp + 0.05);
  }
  static std::string LabelFor(int level) { return View::Game::SlimeLevelWindow::LevelLabel(level); }

  Ref<Presenter::GamePresenter> presenter;
  Ref<Model::MasterData> master;
  std::vector<const puddle::AudioClip*> played;
};

TEST_F(Game09ScenarioTest, EnoughFeedingsGiveALevelUpWithTheJingleAndTheAnimation) {
  ASSERT_EQ(master->NeedFoodCount, 3);
  const int start = State().GetSlimeLevel();
  EXPECT_EQ(start, master->DefaultSlimeLevel);
  EXPECT_EQ(Label(), LabelFor(start));
  for (auto p : presenter->FoodWaitTimelines.KeyValuePairs()) EXPECT_TRUE(Playing(p.value)) << "idle";
  Feed(FoodPosition::Left);
  Feed(FoodPosition::Center);
  EXPECT_EQ(State().GetSlimeLevel(), start);
  EXPECT_EQ(State().GetSlimeFoodCount(), 2);
  Feed(FoodPosition::Right);
  EXPECT_EQ(State().GetSlimeLevel(), start + 1);
  EXPECT_EQ(State().GetSlimeFoodCount(), 0);
  EXPECT_EQ(Label(), LabelFor(start + 1));
  EXPECT_TRUE(Playing(presenter->SlimeLevelUP));
  // The jingle follows the music's 30-frame fade.
  Frames(35);
  auto& music = Trellin::MusicPlayer::Current();
  EXPECT_EQ(music.AudioSourceME()->Clip().Get(), master->ME_LevelUp.Get());
  EXPECT_TRUE(music.AudioSourceME()->IsPlaying());
  WaitForLevelUpEnd();
  for (auto p : presenter->FoodWaitTimelines.KeyValuePairs()) EXPECT_TRUE(Playing(p.value)) << "idle again";
}

// Each feeding plays the eating sound of its food, from the feeding's own timeline.
TEST_F(Game09ScenarioTest, ADishTakesNoTapWhileItsOwnFeedingRunsButTheOthersDo) {
  Tap(FoodAt(FoodPosition::Left)->OwnerRef());
  EXPECT_FALSE(FoodAt(FoodPosition::Left)->EnableTap());
  Tap(FoodAt(FoodPosition::Left)->OwnerRef());  // ignored
  EXPECT_EQ(State().GetSlimeFoodCount(), 1);
  Tap(FoodAt(FoodPosition::Right)->OwnerRef());  // the other dish is fed meanwhile
  EXPECT_EQ(State().GetSlimeFoodCount(), 2);
  EXPECT_TRUE(Playing(Feeding(FoodPosition::Left)) && Playing(Feeding(FoodPosition::Right)));
  for (auto p : presenter->FoodWaitTimelines.KeyValuePairs()) EXPECT_FALSE(Playing(p.value)) << "idle stopped";
}

// A tap made while the last feeding of a level runs counts for the next level: it is kept when the
// level goes up, not dropped.
TEST_F(Game09ScenarioTest, AFeedingMadeDuringTheLastOneOfALevelCountsForTheNext) {
  const int start = State().GetSlimeLevel();
  Feed(FoodPosition::Left);
  Feed(FoodPosition::Center);
  Tap(FoodAt(FoodPosition::Right)->OwnerRef());  // the third
  Frames(20);
  Tap(FoodAt(FoodPosition::Left)->OwnerRef());  // the fourth, while the third runs
  EXPECT_EQ(State().GetSlimeFoodCount(), 4);
  FramesUntil([&] { return !Playing(Feeding(FoodPosition::Right)); }, 300);
  EXPECT_EQ(State().GetSlimeLevel(), start + 1);
  EXPECT_EQ(State().GetSlimeFoodCount(), 1);  // the fourth is carried
  FramesUntil([&] { return !Playing(Feeding(FoodPosition::Left)); }, 300);
  EXPECT_EQ(State().GetSlimeLevel(), start + 1);  // its own end is no level-up
  WaitForLevelUpEnd();
  Feed(FoodPosition::Center);
  Feed(FoodPosition::Right);
  EXPECT_EQ(State().GetSlimeLevel(), start + 2);  // two more make the next level
}

TEST_F(Game09ScenarioTest, AtTheTopLevelTapsWaitForTheNextStage) {
  State().SlimeLevel = master->MaxSlimeLevel - 1;
  Feed(FoodPosition::Left);
  Feed(FoodPosition::Center);
  Feed(FoodPosition::Right);
  ASSERT_TRUE(State().IsLevelMax());
  EXPECT_EQ(Label(), LabelFor(master->MaxSlimeLevel));
  Tap(FoodAt(FoodPosition::Center)->OwnerRef());
  EXPECT_FALSE(Playing(Feeding(FoodPosition::Center)));
  EXPECT_EQ(State().GetSlimeFoodCount(), 0);

  WaitForLevelUpEnd();
  EXPECT_FALSE(presenter->NextWindow->ActiveSelf());
  Seconds(Presenter::GamePresenter::kBeforeSlide);
  EXPECT_TRUE(presenter->NextWindow->ActiveSelf());
  EXPECT_TRUE(Playing(presenter->NextStageOnLevelMax));
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.back(), master->SE_ShowTransition.Get());
  Seconds(Presenter::GamePresenter::kSlideToReset - 0.1);
  EXPECT_TRUE(State().IsLevelMax());
  Seconds(0.2);
  EXPECT_EQ(State().GetSlimeLevel(), master->DefaultSlimeLevel);
  EXPECT_EQ(Label(), LabelFor(master->DefaultSlimeLevel));

  FramesUntil([&] { return !Playing(presenter->NextStageOnLevelMax); }, 300);
  EXPECT_EQ(presenter->MainWindow->LocalPosition(), (puddle::Vector3{0, 0, 0}));
  EXPECT_EQ(presenter->NextWindow->LocalPosition(), (puddle::Vector3{15, 0, 0}));
  EXPECT_FALSE(presenter->NextWindow->ActiveSelf());
  Frames(2);                   // the dishes are back under the finger once physics has followed the room
  Feed(FoodPosition::Center);  // the new stage takes taps
  EXPECT_EQ(State().GetSlimeFoodCount(), 1);
}

TEST(Game09LevelLabelTest, SixSpacesBeforeOneDigitAndThreeBeforeTwo) {
  const std::pair<int, const char*> cases[] = {
      {1, "レベル ：      1"}, {9, "レベル ：      9"}, {10, "レベル ：   10"}, {12, "レベル ：   12"}};
  for (const auto& [level, text] : cases) EXPECT_EQ(View::Game::SlimeLevelWindow::LevelLabel(level), text) << level;
}

// The level lasts for the run: a child who leaves at level 4 finds level 4 on the label when
// coming back.
TEST_F(Game09ScenarioTest, ComingBackGoesOnAtTheLevelOfTheRun) {
  State().SlimeLevel = 3;
  Feed(FoodPosition::Left);
  Feed(FoodPosition::Center);
  Feed(FoodPosition::Right);
  Feed(FoodPosition::Left);  // one feeding into level 4
  ASSERT_EQ(State().GetSlimeLevel(), 4);
  Open();
  EXPECT_EQ(State().GetSlimeLevel(), 4);
  EXPECT_EQ(State().GetSlimeFoodCount(), 1);
  EXPECT_EQ(Label(), LabelFor(4));
}

// Leaving between the last level-up and the level's reset: the pending steps never run, and the
// next visit starts the stage over instead of ignoring every tap.
TEST_F(Game09ScenarioTest, LeavingDuringTheSlideStartsTheStageOverOnTheNextVisit) {
  for (double leaveAfter : {0.1, 0.3 + 0.5, 0.3 + 1.0 + 2.0}) {
    SCOPED_TRACE("left " + std::to_string(leaveAfter) + " s after the level-up");
    State().SlimeLevel = master->MaxSlimeLevel - 1;
    State().SlimeFoodCount = 2;
    Feed(FoodPosition::Left);
    FramesUntil([&] { return !Playing(presenter->SlimeLevelUP); }, 300);
    Seconds(leaveAfter);
    ASSERT_TRUE(State().IsLevelMax());
    int errors = 0;
    puddle::Log::SetSink([&](puddle::LogLevel level, std::string_view) { errors += level >= puddle::LogLevel::Warning; });
    Open();
    Seconds(6);
    puddle::Log::ResetSink();
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(State().GetSlimeLevel(), master->DefaultSlimeLevel);
    EXPECT_EQ(Label(), LabelFor(master->DefaultSlimeLevel));
    EXPECT_FALSE(presenter->NextWindow->ActiveSelf());
    Feed(FoodPosition::Right);
    EXPECT_EQ(State().GetSlimeFoodCount(), 1);
    Open();
    State().SlimeFoodCount = 0;
  }
}

}  // namespace
}  // namespace Quibblo::Game09
