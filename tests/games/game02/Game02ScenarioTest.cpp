// Game 2 as the child plays it: the real scene, headless, with taps on the two slimes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/content/Document.hpp"
#include "engine/core/Log.hpp"
#include "games/game02/interactor/GameInteractor.hpp"
#include "games/game02/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game02 {
namespace {

using Model::AreaType;
using puddle::Ref;

class Game02ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  Game02ScenarioTest() {
    puddle::Log::SetSink([this](puddle::LogLevel level, std::string_view line) {
      if (level >= puddle::LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~Game02ScenarioTest() override { puddle::Log::ResetSink(); }

  void Open() {
    LoadScene("Game02");
    Frames(2);
    presenter = &The<Presenter::GamePresenter>();
    interactor = &The<Interactor::GameInteractor>();
  }
  Ref<View::Game::Area> AreaOf(AreaType type) const {
    for (const auto& a : presenter->areaList)
      if (a->AreaType() == type) return a;
    return {};
  }
  Ref<View::Game::SlimeNormal> SlimeOf(AreaType type) const { return AreaOf(type)->slimeNormal; }
  const std::vector<Ref<puddle::PlayableDirector>>& Series(AreaType type) {
    series_[type] = presenter->timelineForAreaDictionary.ToDictionary().at(type);
    return series_[type];
  }
  // The scene of the half's series that is playing, or -1.
  int Playing(AreaType type) {
    const auto& series = Series(type);
    for (size_t i = 0; i < series.size(); ++i)
      if (series[i]->State() == puddle::PlayState::Playing) return static_cast<int>(i);
    return -1;
  }
  int Counter(AreaType type) { return interactor->CurrentAreaStepCounter()[type]; }
  std::string SlimeState(AreaType type) const { return SlimeOf(type)->animator->GetCurrentAnimatorStateInfo(0).name; }
  // Frames until the slime takes taps again (at most `limit`).
  int FramesUntilTappable(AreaType type, int limit = 600) {
    int frames = 0;
    while (!SlimeOf(type)->TapEnabled() && frames < limit) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
  static double SignalTime(const puddle::PlayableDirector& player) {
    for (const auto& track : player.PlayableAsset()->Definition()->tracks)
      for (const auto& marker : track.markers)
        if (marker.method == View::Game::Area::kEnableTapSignal) return marker.time;
    return -1;
  }

  std::vector<std::string> errors;
  Ref<Presenter::GamePresenter> presenter;
  Ref<Interactor::GameInteractor> interactor;
  std::map<AreaType, std::vector<Ref<puddle::PlayableDirector>>> series_;
};

// Taps play the half's scenes in order and wrap round; the other half's counter does not move.
TEST_F(Game02ScenarioTest, TapsPlayTheSeriesInOrderAndWrapRound) {
  for (AreaType area : {AreaType::Upper, AreaType::Lower}) {
    SCOPED_TRACE(puddle::EnumName(area));
    Open();
    const AreaType other = area == AreaType::Upper ? AreaType::Lower : AreaType::Upper;
    const int count = static_cast<int>(Series(area).size());
    ASSERT_EQ(count, 3);
    std::vector<int> played;
    for (int tap = 0; tap < count + 2; ++tap) {
      ASSERT_TRUE(SlimeOf(area)->TapEnabled());
      Tap(SlimeOf(area)->OwnerRef());
      played.push_back(Playing(area));
      EXPECT_FALSE(SlimeOf(area)->TapEnabled());
      EXPECT_EQ(SlimeState(area), "Stop");
      FramesUntilTappable(area);
      Frames(60);  // the scene's end, and a moment of idling
      EXPECT_EQ(Counter(other), 0);
      EXPECT_EQ(Playing(other), -1);
    }
    EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 0, 1}));
  }
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// A tap before the scene's enable-tap signal does nothing; from the signal on the slime takes taps
// again and the counter has moved on, though the scene is still ending.
TEST_F(Game02ScenarioTest, TheSlimeTakesTapsFromTheSignalOn) {
  Open();
  const AreaType area = AreaType::Lower;
  Tap(SlimeOf(area)->OwnerRef());
  ASSERT_EQ(Playing(area), 0);
  Frames(10);
  Tap(SlimeOf(area)->OwnerRef());
  EXPECT_EQ(Playing(area), 0);
  EXPECT_EQ(Counter(area), 0);
  const int waited = FramesUntilTappable(area);
  EXPECT_NEAR(waited + 12, SignalTime(*Series(area)[0]) * 60, 2);
  EXPECT_EQ(Counter(area), 1);
  EXPECT_EQ(Playing(area), 0) << "the scene goes on after its signal";
}

// A tap right after the signal starts the next scene while the first is still ending. The first
// scene's end must leave the slime to the second one: no "Wait" until the second scene is over.
TEST_F(Game02ScenarioTest, TheEndOfAnEarlierSceneDoesNotSetTheSlimeIdleDuringTheNextOne) {
  for (AreaType area : {AreaType::Upper, AreaType::Lower}) {
    SCOPED_TRACE(puddle::EnumName(area));
    Open();
    const auto& series = Series(area);
    ASSERT_LT(SignalTime(*series[0]) + 0.1, series[0]->Duration()) << "the first scene ends after its signal";
    Tap(SlimeOf(area)->OwnerRef());
    FramesUntilTappable(area);
    Tap(SlimeOf(area)->OwnerRef());
    ASSERT_EQ(series[0]->State(), puddle::PlayState::Playing) << "still ending";
    ASSERT_EQ(series[1]->State(), puddle::PlayState::Playing);
    bool idledDuringTheSecond = false;
    while (series[1]->State() == puddle::PlayState::Playing) {
      Frames(1);
      auto& animator = *SlimeOf(area)->animator;
      idledDuringTheSecond = idledDuringTheSecond || animator.IsTriggerSet("Wait") || SlimeState(area) == "Wait";
    }
    EXPECT_FALSE(idledDuringTheSecond);
    Frames(2);
    EXPECT_EQ(SlimeState(area), "Wait") << "the second scene's end does";
  }
}

TEST_F(Game02ScenarioTest, BothSlimesPlayAtOnce) {
  Open();
  Tap(SlimeOf(AreaType::Upper)->OwnerRef());
  Tap(SlimeOf(AreaType::Lower)->OwnerRef());
  EXPECT_EQ(Playing(AreaType::Upper), 0);
  EXPECT_EQ(Playing(AreaType::Lower), 0);
  FramesUntilTappable(AreaType::Upper);
  Tap(SlimeOf(AreaType::Upper)->OwnerRef());
  EXPECT_EQ(Series(AreaType::Upper)[1]->State(), puddle::PlayState::Playing);
  EXPECT_EQ(Playing(AreaType::Lower), 0) << "the lower scene plays on";
  FramesUntilTappable(AreaType::Lower);
  EXPECT_EQ(Counter(AreaType::Lower), 1);
  EXPECT_EQ(Counter(AreaType::Upper), 1);
}

// Leaving the scene during a scene, before or after its signal, is silent.
TEST_F(Game02ScenarioTest, LeavingMidSceneIsSilent) {
  for (int frames : {5, 90, 150}) {
    SCOPED_TRACE(frames);
    errors.clear();
    Open();
    Tap(SlimeOf(AreaType::Upper)->OwnerRef());
    Tap(SlimeOf(AreaType::Lower)->OwnerRef());
    Frames(frames);
    if (SlimeOf(AreaType::Upper)->TapEnabled()) Tap(SlimeOf(AreaType::Upper)->OwnerRef());
    LoadScene("Game02");
    Frames(240);
    EXPECT_EQ(errors, std::vector<std::string>{});
  }
}

// A half without scenes is named when the game starts (instead of a modulus of zero at the first
// enable-tap signal).
TEST_F(Game02ScenarioTest, AHalfWithoutScenesIsNamed) {
  puddle::Json doc = Catalog().DocumentOf("Game02");
  for (auto& object : doc["objects"])
    if (object["name"] == "Presenter")
      object["components"][0]["fields"]["timelineForAreaDictionary"]["keyValuePairs"][1]["value"] = puddle::Json::array();
  std::string failure = ActivationFailureOf("Game02", doc);
  for (const auto& line : errors) failure += line;
  EXPECT_NE(failure.find("Lower area of game 2 has no scenes"), std::string::npos) << failure;
}

}  // namespace
}  // namespace Quibblo::Game02
