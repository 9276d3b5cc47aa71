// What game 2's code expects of its content: one area of each kind with its slime and signal
// receiver, and a series for each whose scenes end, have every track bound and send the enable-tap
// signal once, to their own half's receiver, before they end.
#include <gtest/gtest.h>

#include <map>

#include "engine/anim/AnimationLint.hpp"
#include "engine/timeline/TimelineLint.hpp"
#include "games/game02/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game02 {
namespace {

using Model::AreaType;

// No frame is stepped after loading, so the tests look at the content before any play has changed
// it.
class Game02ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game02ContentTest() {
    LoadScene("Game02");
    presenter = &The<Presenter::GamePresenter>();
  }
  puddle::Ref<Presenter::GamePresenter> presenter;
};

TEST_F(Game02ContentTest, EachHalfHasItsSlimeAndItsSeries) {
  auto series = presenter->timelineForAreaDictionary.ToDictionary();
  // Goes through the enum's values and not through the areas, so a kind that has no area at all is
  // noticed as well.
  for (AreaType type : Trellin::EnumUtility::GetValues<AreaType>()) {
    SCOPED_TRACE(puddle::EnumName(type));
    int found = 0;
    for (const auto& area : presenter->areaList) {
      if (area->AreaType() != type) continue;
      ++found;
      ASSERT_TRUE(area->slimeNormal && area->slimeNormal->collider && area->slimeNormal->animator);
      ASSERT_TRUE(area->timelineSignalReceiver);
      const auto& def = *area->slimeNormal->animator->Controller()->Definition();
      for (const auto& problem : puddle::LintController(def, area->slimeNormal->animator->Owner())) ADD_FAILURE() << problem;
      // Each name is needed twice, as a state on layer 0 and as a parameter of the controller. An
      // index below zero means it was not found.
      for (const char* name : {"Wait", "Stop"}) {
        EXPECT_GE(def.FindState(0, name), 0) << name;
        EXPECT_GE(def.FindParameter(name), 0) << name;
      }
    }
    // Fails both for a missing half (0) and for a doubled one (2).
    EXPECT_EQ(found, 1);
    EXPECT_FALSE(series[type].empty());
  }
}

TEST_F(Game02ContentTest, EverySceneSignalsItsOwnHalfOnceBeforeItEnds) {
  for (const auto& [type, series] : presenter->timelineForAreaDictionary.ToDictionary()) {
    // The object that carries this half's signal receiver. Tracks are bound to scene objects, so
    // the comparison below is made with the owner and not with the receiver component.
    puddle::SceneObject* receiver = nullptr;
    for (const auto& area : presenter->areaList)
      if (area->AreaType() == type) receiver = &area->timelineSignalReceiver->Owner();
    for (size_t i = 0; i < series.size(); ++i) {
      SCOPED_TRACE(std::string(puddle::EnumName(type)) + " scene " + std::to_string(i));
      const auto& player = series[i];
      // An ASSERT, because the lines below use the player and its asset without checking them
      // again.
      ASSERT_TRUE(player && player->PlayableAsset());
      EXPECT_NE(player->ExtrapolationMode(), puddle::DirectorWrapMode::Loop);  // the code waits for the end
      const auto& def = *player->PlayableAsset()->Definition();
      std::map<std::string, puddle::SceneObject*> bindings;
      int signals = 0;
      for (const auto& track : def.tracks) {
        // Records the binding of every track, also of those without markers, since the timeline
        // check after the loop needs the complete map.
        bindings[track.name] = player->GetGenericBinding(track.name).Get();
        for (const auto& marker : track.markers) {
          // Markers that call other methods are allowed and don't count towards the one signal.
          if (marker.method != View::Game::Area::kEnableTapSignal) continue;
          ++signals;
          EXPECT_EQ(bindings[track.name], receiver) << "the signal goes to its own half";
          // Strictly before the end: a marker placed exactly at the scene's duration fails.
          EXPECT_LT(marker.time, def.duration);
        }
      }
      EXPECT_EQ(signals, 1);
      for (const auto& problem : puddle::LintTimeline(def, bindings)) ADD_FAILURE() << problem;
    }
  }
}

}  // namespace
}  // namespace Quibblo::Game02
