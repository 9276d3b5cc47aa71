// Game 13 as the child plays it: the real scene, headless, tapped anywhere on the screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game13/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game13 {
namespace {

using puddle::Ref;
using View::Game::TowerTimelineManager;

class Game13ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  ~Game13ScenarioTest() override {
    if (auto master = Model::MasterData::Current()) master->pattern = savedPattern_;
  }
  // Opens the scene with the layouts chosen as `pattern` says.
  void Open(Model::TowerPattern pattern) {
    LoadScene("Game13");
    auto master = Model::MasterData::Current();
    ASSERT_TRUE(master);
    if (!patternSaved_) savedPattern_ = master->pattern;
    patternSaved_ = true;
    master->pattern = pattern;
    played.clear();
    Step();
    presenter = &The<Presenter::GamePresenter>();
    presenter->soundManager->PlayedAsObservable()
        .Subscribe([this](const Ref<puddle::AudioClip>& clip) { played.emplace_back(clip, frame_); })
        .AddTo(*presenter);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      ++frame_;
    }
  }
  // A finger anywhere on the screen (here: a quarter of the way in from the lower left).
  void TapAnywhere() {
    const puddle::Vector2 at{puddle::Screen::Width() * 0.25f, puddle::Screen::Height() * 0.25f};
    puddle::Input::InjectFingerDown(0, at);
    Step();
    puddle::Input::InjectFingerUp(0, at);
    Step();
  }
  TowerTimelineManager& Tower() const { return presenter->ActiveTimelineManager(); }
  static bool Playing(const Ref<puddle::PlayableDirector>& t) {
    return t->Owner().ActiveInHierarchy() && t->State() == puddle::PlayState::Playing;
  }
  template <class Condition>
  bool StepUntil(Condition done, int maxFrames = 900) {
    for (int f = 0; f < maxFrames && !done(); ++f) Step();
    return done();
  }
  const Model::MasterData& Master() const { return *Model::MasterData::Current(); }
  // The frames at which `clip` was started, from frame `since` on.
  std::vector<long long> PlayedAt(const Ref<puddle::AudioClip>& clip, long long since = 0) const {
    std::vector<long long> at;
    for (const auto& [c, f] : played)
      if (c == clip && f >= since) at.push_back(f);
    return at;
  }
  bool ArrowShown() const { return Tower().ArrowSpriteRenderer->Enabled(); }
  long long Now() const { return frame_; }

  Ref<Presenter::GamePresenter> presenter;
  std::vector<std::pair<Ref<puddle::AudioClip>, long long>> played;

 private:
  bool patternSaved_ = false;
  Model::TowerPattern savedPattern_ = Model::TowerPattern::Random;
  long long frame_ = 0;
};

// One whole tower: wait 0 (no start on the first tower), four taps each dropping a piece with its
// sounds, wait 4 that ends by itself, the end with the transition sound, and a new tower that
// starts with its drop.
TEST_F(Game13ScenarioTest, ATowerIsBuiltOneTapPerWaitAndEndsByItself) {
  Open(Model::TowerPattern::B);
  ASSERT_EQ(presenter->activeNum(), 1);
  EXPECT_FALSE(Playing(Tower().StartTimeline)) << "the first tower starts at its first wait";
  EXPECT_TRUE(Playing(Tower().WaitTimelines[0]));
  EXPECT_TRUE(played.empty()) << "no drop sounds for the first tower";
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("tap " + std::to_string(k));
    ASSERT_TRUE(Tower().getIsWait());
    const long long tap = Now();
    TapAnywhere();
    EXPECT_EQ(presenter->step(), k + 1);
    EXPECT_TRUE(Playing(Tower().NextTimelines[static_cast<size_t>(k)]));
    ASSERT_EQ(PlayedAt(Master().SE_TapButton, tap).size(), 1u);
    // Taps while the piece drops are ignored.
    TapAnywhere();
    EXPECT_EQ(presenter->step(), k + 1);
    EXPECT_EQ(PlayedAt(Master().SE_TapButton, tap).size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return Playing(Tower().WaitTimelines[static_cast<size_t>(k + 1)]); }));
    const auto fall = PlayedAt(Master().SE_Fall, tap), land = PlayedAt(Master().SE_FallDone, tap);
    ASSERT_EQ(fall.size(), 1u);
    ASSERT_EQ(land.size(), 1u);
    const long long tapFrame = PlayedAt(Master().SE_TapButton, tap).front();
    EXPECT_NEAR(fall.front() - tapFrame, 12, 1) << "the fall 0.2 s after the tap";
    EXPECT_NEAR(land.front() - fall.front(), 48, 1) << "the landing 0.8 s after the fall";
  }
  // The fifth tap, during wait 4, is ignored; wait 4 ends the tower by itself.
  const long long fifth = Now();
  TapAnywhere();
  EXPECT_EQ(presenter->step(), 4);
  EXPECT_TRUE(PlayedAt(Master().SE_TapButton, fifth).empty());
  ASSERT_TRUE(StepUntil([&] { return Playing(Tower().EndTimeline); }));
  EXPECT_EQ(presenter->step(), 0);
  EXPECT_EQ(PlayedAt(Master().SE_ShowTransition, fifth).size(), 1u);
  // Taps during the end are ignored.
  TapAnywhere();
  EXPECT_TRUE(PlayedAt(Master().SE_TapButton, fifth).empty());
  const long long end = Now();
  ASSERT_TRUE(StepUntil([&] { return Playing(Tower().StartTimeline); }));
  EXPECT_EQ(presenter->activeNum(), 1) << "pattern B builds the second layout every time";
  TapAnywhere();  // during the start: ignored
  EXPECT_TRUE(PlayedAt(Master().SE_TapButton, end).empty());
  ASSERT_TRUE(StepUntil([&] { return Playing(Tower().WaitTimelines[0]); }));
  EXPECT_EQ(PlayedAt(Master().SE_Fall, end).size(), 1u) << "the new tower's first piece falls";
  EXPECT_EQ(PlayedAt(Master().SE_FallDone, end).size(), 1u);
}

// The hint arrow comes back at every wait step and goes by itself a little under three passes of
// its animation later (it used to stay hidden for good after the first wait).
TEST_F(Game13ScenarioTest, TheArrowShowsAtEveryWaitAndHidesByItself) {
  Open(Model::TowerPattern::A);
  const auto state = Tower().ArrowAnimator->GetCurrentAnimatorStateInfo(0);
  ASSERT_GT(state.length, 0.f);
  const int hideAfter = static_cast<int>(state.length * TowerTimelineManager::kArrowHideNormalizedTime * 60);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("wait " + std::to_string(k));
    ASSERT_TRUE(Tower().getIsWait());
    EXPECT_TRUE(ArrowShown());
    Step(hideAfter - 6);
    EXPECT_TRUE(ArrowShown()) << "hidden too early";
    Step(12);
    EXPECT_FALSE(ArrowShown()) << "not hidden after its passes";
    TapAnywhere();
    ASSERT_TRUE(StepUntil([&] { return Tower().getIsWait(); }));
  }
}

// Each pattern picks its layout for every tower; Random picks among all of them.
TEST_F(Game13ScenarioTest, ThePatternChoosesTheLayoutOfEveryTower) {
  auto buildOne = [&] {
    for (int k = 0; k < 4; ++k) {
      ASSERT_TRUE(StepUntil([&] { return Tower().getIsWait(); }));
      TapAnywhere();
    }
    ASSERT_TRUE(StepUntil([&] { return Playing(Tower().StartTimeline); }, 1200));
  };
  const std::vector<std::pair<Model::TowerPattern, int>> cases{
      {Model::TowerPattern::A, 0}, {Model::TowerPattern::B, 1}, {Model::TowerPattern::C, 2}};
  for (const auto& [pattern, layout] : cases) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    Open(pattern);
    EXPECT_EQ(presenter->activeNum(), layout);
    buildOne();
    EXPECT_EQ(presenter->activeNum(), layout);
  }
  Open(Model::TowerPattern::Random);
  std::vector<bool> seen(presenter->timelineManagers.size());
  seen[static_cast<size_t>(presenter->activeNum())] = true;
  for (int tower = 0; tower < 12; ++tower) {
    buildOne();
    seen[static_cast<size_t>(presenter->activeNum())] = true;
  }
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "layout " << i << " never came";
}

// Leaving while a piece drops: its fall and landing sounds do not come (the presenter is gone).
TEST_F(Game13ScenarioTest, LeavingWhileAPieceDropsEndsItsSoundsQuietly) {
  Open(Model::TowerPattern::A);
  TapAnywhere();
  ASSERT_EQ(played.size(), 1u);  // the tap
  LoadScene("Game18");
  Step(120);
  EXPECT_EQ(played.size(), 1u);
}

}  // namespace
}  // namespace Quibblo::Game13
