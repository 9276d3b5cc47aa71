// What game 4's code expects of its content: keyed slimes in both areas, the trigger "Wait", the
// receivers of the three signals, and timelines that send those signals in the order the rules
// need (enable-tap from every first fall, level-up from the shaking, move-to-next from every balloon).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/timeline/TimelineAsset.hpp"
#include "games/game04/interactor/GameInteractor.hpp"
#include "games/game04/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game04 {
namespace {

using Common::Slime::SlimeColor;

// The times at which the timeline calls `method`.
std::vector<double> SignalTimes(const puddle::Ref<puddle::PlayableDirector>& player, const std::string& method) {
  std::vector<double> times;
  // A missing player or asset yields an empty list, so callers that expect one signal fail on the
  // count and not on a null reference.
  if (!player || !player->PlayableAsset()) return times;
  // Times come out track by track, not sorted across tracks; the tests below rely on the number of
  // entries, and on the time only where there is exactly one.
  for (const auto& track : player->PlayableAsset()->Definition()->tracks)
    for (const auto& marker : track.markers)
      if (marker.method == method) times.push_back(marker.time);
  return times;
}

// The constructor loads the scene anew for each test and looks up both components, so test bodies
// can use them straight away.
class Game04ContentTest : public GamesTesting::GameSceneWorld {
 protected:
  Game04ContentTest() {
    LoadScene("Game04");
    presenter = &The<Presenter::GamePresenter>();
    interactor = &The<Interactor::GameInteractor>();
  }
  puddle::Ref<Presenter::GamePresenter> presenter;
  puddle::Ref<Interactor::GameInteractor> interactor;
};

TEST_F(Game04ContentTest, BothAreasHoldTheSameKeyedSlimesAndAProduct) {
  // Gathers one list of colours per area, compared once both areas have been checked.
  std::vector<std::vector<SlimeColor>> colours;
  for (const auto& area : presenter->areaList) {
    ASSERT_TRUE(area);
    SCOPED_TRACE(puddle::EnumName(area->AreaType()));
    std::vector<int> keys;
    for (const auto& slime : area->slimeContainerMaterialList) {
      // Stops at an incomplete slime before its animator is dereferenced below.
      ASSERT_TRUE(slime && slime->slimeAnimator && slime->collider && slime->colorRenderer);
      keys.push_back(slime->Index());
      const auto& def = *slime->slimeAnimator->Controller()->Definition();
      // The "Wait" parameter is required only of the slimes in the play area.
      if (area->AreaType() == Model::AreaType::Play) {
        EXPECT_GE(def.FindParameter(View::Game::SlimeContainerMaterial::AnimatorParameter::Wait), 0);
      }
    }
    // Sorted keys must read 0, 1, 2 and so on, whatever order the list has. A duplicate such as 0,
    // 1, 1 fails at position 2, and a gap such as 0, 2 fails at position 1.
    std::sort(keys.begin(), keys.end());
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) EXPECT_EQ(keys[static_cast<size_t>(i)], i);
    ASSERT_TRUE(area->slimeContainerProduct);
    EXPECT_FALSE(area->slimeContainerProduct->Owner().ActiveSelf()) << "code never shows the product";
    std::vector<SlimeColor> c;
    // Colours are read through the area's own getter by slime number, the same numbers whose keys
    // were checked above.
    for (int i = 0; i < area->SlimeMaterialGetCount(); ++i) c.push_back(area->SlimeMaterialGetColor(i));
    colours.push_back(c);
  }
  ASSERT_EQ(colours.size(), 2u);
  // The comparison respects order, so the same colours on differently numbered slimes would fail
  // too.
  EXPECT_EQ(colours[0], colours[1]) << "the row that slides in must look like the one it replaces";
  EXPECT_GE(colours[0].size(), 3u);
}

TEST_F(Game04ContentTest, TheShippedTablesCoverEveryPairAndTheInteractorSaysSo) {
  EXPECT_EQ(interactor->CheckContent(), std::vector<std::string>{});
  // The scene offers a same-colour pair, so the check of such pairs is not idle.
  std::vector<SlimeColor> colours;
  for (int i = 0; i < presenter->SlimeMaterialGetCount(Model::AreaType::Play); ++i)
    colours.push_back(presenter->SlimeMaterialGetColor(Model::AreaType::Play, i));
  // Sorting brings equal colours side by side, which is what adjacent_find needs: A, B, A becomes
  // A, A, B. It returns the end when no two neighbours match.
  std::sort(colours.begin(), colours.end());
  EXPECT_NE(std::adjacent_find(colours.begin(), colours.end()), colours.end());
}

TEST_F(Game04ContentTest, TimelinesSendTheSignalsTheRoundWaitsFor) {
  // Kept as a plain pointer because the fall timelines below are compared against the object that
  // owns this receiver.
  const auto* enableTap = presenter->enableTapSignalReceiver.Get();
  ASSERT_TRUE(enableTap && presenter->levelUpSignalReceiver && presenter->moveToNextSignalReceiver);
  EXPECT_NO_THROW(presenter->EnableTapSignalDidReceiveAsObservable());
  EXPECT_NO_THROW(presenter->LevelUpSignalDidReceivedAsObservable());
  EXPECT_NO_THROW(presenter->MoveToNextSignalDidReceiveAsObservable());
  for (const auto& dispatcher : presenter->timelineFallDispatcherList) {
    ASSERT_TRUE(dispatcher);
    SCOPED_TRACE(dispatcher->SlimeIndex());
    // Guards the access to the first fall on the next line.
    ASSERT_GE(dispatcher->FallCount(), 2);
    const auto& first = dispatcher->timelineFallList[0];
    const auto times = SignalTimes(first, Presenter::GamePresenter::Signal::EnableTap);
    ASSERT_EQ(times.size(), 1u) << "the second pick waits for this signal";
    // A signal placed after the timeline's end would not be reached by playing it.
    EXPECT_LE(times[0], first->Duration());
    // The signal has to arrive at the very receiver the presenter listens to, so the "Signals"
    // track must be bound to that receiver's object.
    EXPECT_EQ(first->GetGenericBinding("Signals").Get(), &enableTap->Owner());
  }
  const auto levelUp = SignalTimes(presenter->timelineShake, Presenter::GamePresenter::Signal::LevelUp);
  EXPECT_EQ(levelUp.size(), 1u);
  // Walks the products the colour matrices can yield, so a product added there without its own
  // balloon fails here.
  for (const auto& matrix : interactor->colorMatrixList) {
    SCOPED_TRACE(puddle::EnumName(matrix.ProductColor()));
    const auto balloon = presenter->timelineSpeechBalloonDictionary[matrix.ProductColor()];
    ASSERT_TRUE(balloon);
    EXPECT_EQ(SignalTimes(balloon, Presenter::GamePresenter::Signal::MoveToNext).size(), 1u);
    // Level-up belongs to the shaking alone; a balloon that sent it as well would signal it a
    // second time in the same round.
    EXPECT_TRUE(SignalTimes(balloon, Presenter::GamePresenter::Signal::LevelUp).empty());
  }
  for (const auto& player : {presenter->timelineShake, presenter->timelineMoveToNext})
    EXPECT_NE(player->ExtrapolationMode(), puddle::DirectorWrapMode::Loop);  // the code waits for the end
}

}  // namespace
}  // namespace Quibblo::Game04
