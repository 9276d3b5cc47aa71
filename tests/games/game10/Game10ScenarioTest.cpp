// Game 10 as the child plays it: the real scene, headless, with taps on the balloons.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Input.hpp"
#include "games/game10/model/MasterData.hpp"
#include "games/game10/presenter/GamePresenter.hpp"
#include "games/game10/view/game/BalloonObjectCollection.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game10 {
namespace {

using Common::Slime::SlimeColor;
using puddle::Ref;
using View::Game::BalloonObject;

class Game10ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  void Open() {
    LoadScene("Game10");
    Frames(2);
    presenter = &The<Presenter::GamePresenter>();
    master = Model::MasterData::Current();
    ASSERT_TRUE(master);
    played.clear();
    presenter->soundManager->PlayedAsObservable()
        .Subscribe([this](const Ref<puddle::AudioClip>& clip) { played.push_back(clip.Get()); })
        .AddTo(*presenter->soundManager);
    freed.clear();
    presenter->balloonObjectCollection->OnBreakAnimationEndAsObservable()
        .Subscribe([this](const SlimeColor& c) { freed.push_back(c); })
        .AddTo(*presenter);
  }
  const std::vector<Ref<BalloonObject>>& Balloons() const { return presenter->balloonObjectCollection->balloonObjects; }
  Ref<BalloonObject> Balloon(size_t i) const { return Balloons().at(i); }
  std::vector<SlimeColor> Colours() const {
    std::vector<SlimeColor> out;
    for (const auto& b : Balloons()) out.push_back(b->slime->getSlimeColor());
    return out;
  }
  bool AllTappable() const {
    return std::all_of(Balloons().begin(), Balloons().end(), [](const Ref<BalloonObject>& b) { return b->TapEnabled(); });
  }
  bool Shown(const Ref<puddle::PlayableDirector>& player) const { return player->Owner().ActiveInHierarchy(); }
  // Steps frames until `done` holds, at most `limit`; the number of frames stepped.
  template <class F>
  int FramesUntil(F done, int limit = 900) {
    int n = 0;
    while (!done() && n < limit) Frames(1), ++n;
    return n;
  }
  bool MovingOut() const { return presenter->BalloonMoveOut->State() == puddle::PlayState::Playing; }
  // Pops every balloon in order, each after the previous pop has ended.
  void PopAll() {
    for (size_t i = 0; i < Balloons().size(); ++i) {
      Tap(Balloon(i)->OwnerRef());
      FramesUntil([&] { return Balloon(i)->isBreaked(); }, 120);
      ASSERT_TRUE(Balloon(i)->isBreaked()) << i;
    }
  }
  // Waits for the next set to stand idle and tappable.
  void WaitForNextSet() {
    FramesUntil([&] { return MovingOut(); });
    FramesUntil([&] { return AllTappable(); });
    ASSERT_TRUE(AllTappable());
  }

  Ref<Presenter::GamePresenter> presenter;
  Ref<Model::MasterData> master;
  std::vector<const puddle::AudioClip*> played;
  std::vector<SlimeColor> freed;
};

TEST_F(Game10ScenarioTest, APopPlaysTheTapAndTheBurstAndTheFreedSlimeCallsItsColour) {
  Open();
  ASSERT_TRUE(AllTappable());
  auto balloon = Balloon(2);
  const SlimeColor colour = balloon->slime->getSlimeColor();
  Tap(balloon->OwnerRef());
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0], master->SE_TapButton.Get());
  EXPECT_EQ(played[1], master->SE_BrokenBalloon.Get());
  EXPECT_TRUE(Shown(balloon->BalloonBreak));
  EXPECT_FALSE(balloon->TapEnabled());
  EXPECT_FALSE(balloon->isBreaked());  // until the pop has ended

  FramesUntil([&] { return balloon->isBreaked(); }, 120);
  ASSERT_TRUE(balloon->isBreaked());
  ASSERT_EQ(freed, std::vector<SlimeColor>{colour});
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[2], master->SlimeVoice[colour].Get());
  EXPECT_TRUE(Shown(balloon->BalloonSlimeWait));
  EXPECT_FALSE(Shown(balloon->BalloonBreak));
  EXPECT_FALSE(balloon->TapEnabled());
  // The other balloons still idle and take taps.
  for (size_t i : {0u, 1u, 3u, 4u}) EXPECT_TRUE(Balloon(i)->TapEnabled()) << i;
}

TEST_F(Game10ScenarioTest, TapsOnAPoppingOrPoppedBalloonDoNothing) {
  Open();
  auto balloon = Balloon(0);
  Tap(balloon->OwnerRef());
  Tap(balloon->OwnerRef());  // while it pops
  FramesUntil([&] { return balloon->isBreaked(); }, 120);
  Tap(balloon->OwnerRef());  // the freed slime
  Frames(60);
  EXPECT_EQ(played.size(), 3u);  // one tap, one burst, one call
  EXPECT_EQ(freed.size(), 1u);
}

// However the calls overlap, the set moves out when the last one has had time to end, and a new
// set with five different colours from the list moves in, idles and takes taps.
TEST_F(Game10ScenarioTest, TheSetMovesOutWhenTheLastCallEndsAndANewSetMovesIn) {
  Open();
  const std::set<SlimeColor> allowed(master->slimeColors.begin(), master->slimeColors.end());
  std::vector<std::vector<SlimeColor>> sets;
  for (int set = 0; set < 4; ++set) {
    SCOPED_TRACE("set " + std::to_string(set));
    const std::vector<SlimeColor> colours = Colours();
    EXPECT_EQ(std::set<SlimeColor>(colours.begin(), colours.end()).size(), colours.size());
    for (SlimeColor c : colours) EXPECT_TRUE(allowed.count(c)) << puddle::EnumName(c);
    sets.push_back(colours);
    // Set 0 one after the other, the others all at once so that the calls overlap.
    if (set == 0) {
      PopAll();
    } else {
      for (const auto& b : Balloons()) Tap(b->OwnerRef());
    }
    const int toLastEnd = FramesUntil([&] { return presenter->balloonObjectCollection->isBreakAllBalloon(); }, 200);
    ASSERT_TRUE(presenter->balloonObjectCollection->isBreakAllBalloon());
    (void)toLastEnd;
    const double call = master->SlimeVoice[freed.back()]->Length();
    EXPECT_FALSE(MovingOut());
    const int waited = FramesUntil([&] { return MovingOut(); }, 600);
    EXPECT_NEAR(waited, call * 60, 1.5);
    for (const auto& b : Balloons()) EXPECT_FALSE(b->TapEnabled());
    WaitForNextSet();
  }
  // The draws differ from set to set (four equal orders in a row would be a broken draw).
  EXPECT_FALSE(sets[0] == sets[1] && sets[1] == sets[2] && sets[2] == sets[3]);
}

TEST_F(Game10ScenarioTest, WithoutACallTheSetMovesOutRightAfterTheLastPop) {
  Open();
  master->SlimeVoice.keyValuePairs.clear();  // every colour without its call
  PopAll();
  EXPECT_EQ(played.size(), 2 * Balloons().size());  // taps and bursts only
  FramesUntil([&] { return MovingOut(); }, 3);
  EXPECT_TRUE(MovingOut());
}

// A timeline shown again plays from its start: after a whole set, each balloon's idling begins
// at 0 again instead of going on where the move-out cut it off.
TEST_F(Game10ScenarioTest, IdlingStartsFromItsBeginningInEveryNewSet) {
  Open();
  Frames(50);
  PopAll();
  WaitForNextSet();
  for (const auto& b : Balloons()) EXPECT_LT(b->BalloonWait->Time(), 0.1) << b->Owner().Name();
  EXPECT_FALSE(Shown(Balloon(0)->BalloonDefault));
}

// Leaving while the set waits for the last call: the move-out is never started, nothing fails.
TEST_F(Game10ScenarioTest, LeavingWhileTheLastCallSoundsCancelsTheMoveOut) {
  Open();
  PopAll();
  ASSERT_FALSE(MovingOut());
  int errors = 0;
  puddle::Log::SetSink([&](puddle::LogLevel level, std::string_view) { errors += level >= puddle::LogLevel::Warning; });
  LoadScene("Game10");  // the child picks the same game again from the menu
  Frames(120);
  puddle::Log::ResetSink();
  EXPECT_EQ(errors, 0);
  auto& fresh = The<Presenter::GamePresenter>();
  EXPECT_NE(fresh.BalloonMoveOut->State(), puddle::PlayState::Playing);
  for (const auto& b : fresh.balloonObjectCollection->balloonObjects) EXPECT_TRUE(b->TapEnabled());
}

TEST(Game10DrawColorsTest, EachColourAtMostOnceAndLightBlueOnceTheyRunOut) {
  using C = SlimeColor;
  struct Case {
    std::vector<C> colours;
    size_t balloons;
    std::vector<C> mustBeDrawn;  // as a set, in any order
  };
  const Case cases[] = {
      {{C::Pink, C::Blue, C::Red, C::Yellow, C::Green}, 5, {C::Pink, C::Blue, C::Red, C::Yellow, C::Green}},
      {{C::Pink, C::Blue, C::Red}, 5, {C::Pink, C::Blue, C::Red, C::LightBlue, C::LightBlue}},
      {{}, 2, {C::LightBlue, C::LightBlue}},
      {{C::Red, C::Red}, 2, {C::Red, C::Red}},  // a repeated entry is drawn as often as it is listed
  };
  for (const auto& c : cases) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      puddle::Random::InitState(seed);
      std::vector<C> drawn = View::Game::BalloonObjectCollection::DrawColors(c.colours, c.balloons);
      std::vector<C> expected = c.mustBeDrawn;
      std::sort(drawn.begin(), drawn.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(drawn, expected) << "seed " << seed;
    }
  }
  // Every order of five can come up: the first balloon takes each colour at some seed.
  std::set<C> first;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    puddle::Random::InitState(seed);
    first.insert(View::Game::BalloonObjectCollection::DrawColors({C::Pink, C::Blue, C::Red, C::Yellow, C::Green}, 5)[0]);
  }
  EXPECT_EQ(first.size(), 5u);
}

}  // namespace
}  // namespace Quibblo::Game10
