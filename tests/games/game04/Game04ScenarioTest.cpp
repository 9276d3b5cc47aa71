// Game 4 as the child plays it: the real scene, headless, with taps on the slimes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/rx/MessageBroker.hpp"
#include "games/game04/interactor/GameInteractor.hpp"
#include "games/game04/presenter/GamePresenter.hpp"
#include "games/game04/view/game/Area.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Core/MusicPlayer.hpp"
#include "trellin/Message/PlayMEStartMessage.hpp"

namespace Quibblo::Game04 {
namespace {

using Common::Slime::SlimeColor;
using Model::AreaType;
using Model::ColorMatrix;
using puddle::Ref;
using View::Game::SlimeContainerMaterial;

TEST(Game04ColorMatrixTest, IsTargetTakesExactlyTheTwoColoursInEitherOrder) {
  const ColorMatrix redBlue{SlimeColor::Red, SlimeColor::Blue, SlimeColor::Purple};
  const ColorMatrix redRed{SlimeColor::Red, SlimeColor::Red, SlimeColor::Red};
  struct Case {
    const ColorMatrix& matrix;
    std::vector<SlimeColor> colors;
    bool target;
  } cases[] = {
      {redBlue, {SlimeColor::Red, SlimeColor::Blue}, true},
      {redBlue, {SlimeColor::Blue, SlimeColor::Red}, true},
      {redBlue, {SlimeColor::Red, SlimeColor::Red}, false},
      {redBlue, {SlimeColor::Red}, false},
      {redBlue, {}, false},
      {redBlue, {SlimeColor::Red, SlimeColor::Blue, SlimeColor::Red}, false},
      {redRed, {SlimeColor::Red, SlimeColor::Red}, true},
      {redRed, {SlimeColor::Red, SlimeColor::Blue}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.colors.size()) + " colours, " + std::string(puddle::EnumName(c.matrix.Color1())) +
                 "+" + std::string(puddle::EnumName(c.matrix.Color2())));
    EXPECT_EQ(c.matrix.IsTarget(c.colors), c.target);
  }
}

class Game04ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  using Edit = std::function<void(puddle::Json& interactorFields)>;

  // Loads the real scene; `edit` may change the interactor's fields first (its mixing table).
  void Open(const Edit& edit = {}) {
    if (edit) {
      puddle::Json doc = Catalog().DocumentOf("Game04");
      for (auto& object : doc["objects"])
        if (object["name"] == "Interactor") edit(object["components"][0]["fields"]);
      LoadSceneFrom("Game04", doc);
    } else {
      LoadScene("Game04");
    }
    Frames(2);
    interactor = &The<Interactor::GameInteractor>();
    presenter = &The<Presenter::GamePresenter>();
    for (const auto& area : presenter->areaList)
      if (area->AreaType() == AreaType::Play) play = area;
  }
  Ref<SlimeContainerMaterial> Slime(int key) const {
    for (const auto& s : play->slimeContainerMaterialList)
      if (s->Index() == key) return s;
    return {};
  }
  int Count() const { return static_cast<int>(play->slimeContainerMaterialList.size()); }
  SlimeColor ColourOf(int key) const { return Slime(key)->Color(); }
  bool Shown(int key) const { return Slime(key)->Owner().ActiveSelf(); }
  bool ProductShown() const { return play->slimeContainerProduct->Owner().ActiveInHierarchy(); }
  bool Playing(const Ref<puddle::PlayableDirector>& player) const {
    return player && player->State() == puddle::PlayState::Playing;
  }
  // Steps frames until `done` holds (at most `frames`); false when it never did.
  bool Until(const std::function<bool()>& done, int frames = 900) {
    for (int f = 0; f < frames; ++f) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // A pick, then the frames until that slime has landed in the bowl.
  void PickAndLand(int key, int fallIndex) {
    Tap(Slime(key)->OwnerRef());
    const auto& fall =
        presenter->timelineFallDispatcherList[static_cast<size_t>(key)]->timelineFallList[static_cast<size_t>(fallIndex)];
    ASSERT_TRUE(Until([&] { return !Playing(fall); }));
  }
  // Every slime back at its place, shown and tappable, the product hidden, nothing picked.
  void AssertAtRest() {
    for (int i = 0; i < Count(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(Shown(i));
      EXPECT_TRUE(Slime(i)->TapActive());
      const auto p = Slime(i)->Position();
      const auto r = Slime(i)->Rotation();
      EXPECT_NEAR(p.x, interactor->SlimeMaterialsOriginalPositionList()[static_cast<size_t>(i)].x, 1e-4f);
      EXPECT_NEAR(p.y, interactor->SlimeMaterialsOriginalPositionList()[static_cast<size_t>(i)].y, 1e-4f);
      EXPECT_NEAR(r.z, interactor->SlimeMaterialsOriginalRotationList()[static_cast<size_t>(i)].z, 1e-3f);
    }
    EXPECT_FALSE(ProductShown());
    EXPECT_TRUE(interactor->SelectedSlimeColorList().empty());
    EXPECT_NEAR(play->Position().x, interactor->AreaOriginalPositionDictionary().at(AreaType::Play).x, 1e-4f);
  }
  // The first slime of that colour (other than `except`).
  int FindKey(SlimeColor colour, int except = -1) const {
    for (int i = 0; i < Count(); ++i)
      if (i != except && ColourOf(i) == colour) return i;
    return -1;
  }

  Ref<Interactor::GameInteractor> interactor;
  Ref<Presenter::GamePresenter> presenter;
  Ref<View::Game::Area> play;
};

TEST_F(Game04ScenarioTest, TwoPicksMixIntoTheProductAndTheNextRoundStartsAtRest) {
  Open();
  int jingles = 0;
  auto watch = puddle::MessageBroker::Default().Receive<::Trellin::Runtime::Scripts::Message::PlayMEStartMessage>().Subscribe(
      [&](const ::Trellin::Runtime::Scripts::Message::PlayMEStartMessage&) { ++jingles; });
  const int red = FindKey(SlimeColor::Red), blue = FindKey(SlimeColor::Blue);
  const int otherRed = FindKey(SlimeColor::Red, red);
  ASSERT_GE(red, 0);
  ASSERT_GE(blue, 0);
  ASSERT_GE(otherRed, 0);
  PickAndLand(red, 0);
  EXPECT_FALSE(Slime(red)->TapActive());
  PickAndLand(blue, 1);
  EXPECT_EQ(interactor->SelectedSlimeColorList(), (std::vector<SlimeColor>{SlimeColor::Red, SlimeColor::Blue}));
  Frames(1);
  EXPECT_TRUE(Playing(presenter->timelineShake));
  // Only the picked colours stay, the other red among them; the product is painted, not yet shown.
  for (int i = 0; i < Count(); ++i) {
    const bool picked = ColourOf(i) == SlimeColor::Red || ColourOf(i) == SlimeColor::Blue;
    EXPECT_EQ(Shown(i), picked) << i;
  }
  EXPECT_TRUE(Shown(otherRed));
  EXPECT_EQ(play->slimeContainerProduct->colorRenderer->Color(), SlimeColor::Purple);
  EXPECT_FALSE(ProductShown());
  ASSERT_TRUE(Until([&] { return !Playing(presenter->timelineShake); }));
  EXPECT_TRUE(ProductShown()) << "the shaking shows the product";
  const auto balloon = presenter->timelineSpeechBalloonDictionary[SlimeColor::Purple];
  Frames(1);
  EXPECT_TRUE(Playing(balloon));
  ASSERT_TRUE(Until([&] { return Playing(presenter->timelineMoveToNext); }));
  ASSERT_TRUE(Until([&] { return !Playing(presenter->timelineMoveToNext); }));
  Frames(1);
  AssertAtRest();
  EXPECT_EQ(jingles, 1);
  // The next round takes a first pick again (its fall 0), once the physics step has the colliders
  // that were switched back on.
  Seconds(0.1);
  Tap(Slime(blue)->OwnerRef());
  EXPECT_EQ(interactor->SelectedSlimeColorList().size(), 1u);
  Frames(2);
  EXPECT_TRUE(Playing(presenter->timelineFallDispatcherList[static_cast<size_t>(blue)]->timelineFallList[0]));
  watch.Dispose();
}

// The area that slid in and the play area put back in its place look alike to the last pixel.
TEST_F(Game04ScenarioTest, TheSwapBackAfterTheSlideIsInvisible) {
  Open();
  PickAndLand(FindKey(SlimeColor::Red), 0);
  PickAndLand(FindKey(SlimeColor::Yellow), 1);
  const auto& slide = presenter->timelineMoveToNext;
  ASSERT_TRUE(Until([&] { return Playing(slide) && slide->Time() >= slide->Duration() - 0.1; }));
  ASSERT_LT(play->Position().x, -1.0f);
  const auto changed = PixelsChangedInTheFrameWhen([&] { return play->Position().x > -1e-3f; }, 30);
  ASSERT_TRUE(changed.has_value()) << "the play area never came back";
  EXPECT_EQ(*changed, 0u) << "pixels that changed in the frame of the swap";
}

TEST_F(Game04ScenarioTest, ATapDuringTheFirstFallIsIgnoredAndSilent) {
  Open();
  Tap(Slime(0)->OwnerRef());
  Seconds(0.5);  // the tap sound is over; the enable-tap signal has not come yet
  ASSERT_FALSE(presenter->audioSource->IsPlaying());
  Tap(Slime(1)->OwnerRef());
  EXPECT_FALSE(presenter->audioSource->IsPlaying());
  EXPECT_EQ(interactor->SelectedSlimeColorList().size(), 1u);
  EXPECT_TRUE(Slime(1)->TapActive());
  Seconds(1);  // after the signal the second pick is taken
  Tap(Slime(1)->OwnerRef());
  EXPECT_EQ(interactor->SelectedSlimeColorList().size(), 2u);
}

TEST_F(Game04ScenarioTest, TheFirstMatchingEntryDecidesTheProductInEitherOrder) {
  Open([](puddle::Json& fields) {
    fields["colorMatrixList"] = puddle::Json::parse(R"([
      {"color1": "Blue", "color2": "Red", "productColor": "Magenta"},
      {"color1": "Red", "color2": "Blue", "productColor": "Purple"}])");
  });
  PickAndLand(FindKey(SlimeColor::Red), 0);
  PickAndLand(FindKey(SlimeColor::Blue), 1);
  Frames(1);
  EXPECT_EQ(play->slimeContainerProduct->colorRenderer->Color(), SlimeColor::Magenta);
  // Magenta has no balloon in this scene: the rules stop at the balloon, having shaken.
  EXPECT_TRUE(Playing(presenter->timelineShake));
}

TEST_F(Game04ScenarioTest, TheSlideWaitsForTheJingleToEnd) {
  Open();
  PickAndLand(FindKey(SlimeColor::Yellow), 0);
  PickAndLand(FindKey(SlimeColor::Blue), 1);
  auto& me = *Trellin::MusicPlayer::Current().AudioSourceME();
  ASSERT_TRUE(Until([&] { return !interactor->LevelUpPlayedSubject().IsCompleted(); }));
  // The move-to-next signal comes early, while the jingle is still to play.
  presenter->moveToNextSignalReceiver->Dispatch(Presenter::GamePresenter::Signal::MoveToNext);
  Frames(2);
  EXPECT_FALSE(Playing(presenter->timelineMoveToNext));
  ASSERT_TRUE(Until([&] { return me.IsPlaying(); }));
  EXPECT_FALSE(Playing(presenter->timelineMoveToNext));
  ASSERT_TRUE(Until([&] { return interactor->LevelUpPlayedSubject().IsCompleted(); }));
  EXPECT_FALSE(me.IsPlaying());
  Frames(2);
  EXPECT_TRUE(Playing(presenter->timelineMoveToNext));
}

// Moving on before any level-up of the visit has nothing to wait for: the slide starts at once.
TEST_F(Game04ScenarioTest, AMoveToNextBeforeTheFirstLevelUpSlidesAtOnce) {
  Open();
  EXPECT_TRUE(interactor->LevelUpPlayedSubject().IsCompleted());
  PickAndLand(FindKey(SlimeColor::Red), 0);
  PickAndLand(FindKey(SlimeColor::Yellow), 1);
  Frames(2);  // the pick task hears the end of the fall and waits for the signal
  presenter->moveToNextSignalReceiver->Dispatch(Presenter::GamePresenter::Signal::MoveToNext);
  Frames(2);
  EXPECT_TRUE(Playing(presenter->timelineMoveToNext));
}

// A pair the table does not know ends the round: everything goes back and a new first pick plays
// fall 0 (there is no third fall to play).
TEST_F(Game04ScenarioTest, AnUnknownPairPutsTheRoundBack) {
  Open([](puddle::Json& fields) {
    fields["colorMatrixList"] = puddle::Json::parse(R"([{"color1": "Red", "color2": "Blue", "productColor": "Purple"}])");
  });
  const int red = FindKey(SlimeColor::Red), yellow = FindKey(SlimeColor::Yellow), white = FindKey(SlimeColor::White);
  PickAndLand(red, 0);
  PickAndLand(yellow, 1);
  Frames(2);
  EXPECT_FALSE(Playing(presenter->timelineShake));
  AssertAtRest();
  Seconds(0.1);
  PickAndLand(white, 0);  // the new round's first pick plays fall 0 again
  EXPECT_EQ(interactor->SelectedSlimeColorList(), std::vector<SlimeColor>{SlimeColor::White});
  Seconds(0.1);
  PickAndLand(red, 1);  // White+Red is unknown as well: back again, and no third pick is offered
  Frames(2);
  AssertAtRest();
}

TEST_F(Game04ScenarioTest, AnIncompleteTableIsReportedPairByPair) {
  Open([](puddle::Json& fields) {
    fields["colorMatrixList"] = puddle::Json::parse(R"([{"color1": "Red", "color2": "Blue", "productColor": "Purple"}])");
  });
  const auto problems = interactor->CheckContent();
  // 6 slimes make 15 pairs; only Red+Blue (4 of them) is known.
  EXPECT_EQ(problems.size(), 11u);
  bool sameColour = false;
  for (const auto& p : problems) sameColour = sameColour || p.find("(Red, Red)") != std::string::npos;
  EXPECT_TRUE(sameColour) << "two slimes of one colour make a pair too";
}

// Random taps on and between the slimes, with one finger or two: rounds keep coming and the
// scene keeps its size. (The long run of the whole game is the soak.)
TEST_F(Game04ScenarioTest, RandomTappingKeepsTheRoundsGoing) {
  Open();
  const size_t parts = ScenePartCount();
  int slides = 0;
  bool sliding = false;
  for (int frame = 0; frame < 4000; ++frame) {
    if (frame % 7 == 0) {
      const auto target = Slime(puddle::Random::Range(0, Count()))->OwnerRef();
      auto point = puddle::ScreenPointOf(target).value_or(puddle::Vector2{640, 1000});
      if (puddle::Random::Range(0, 4) == 0) point = {puddle::Random::Range(0.0f, 1278.0f), puddle::Random::Range(0.0f, 2048.0f)};
      const int fingers = puddle::Random::Range(1, 3);
      for (int f = 0; f < fingers; ++f) puddle::Input::InjectFingerDown(f, {point.x + 40.0f * f, point.y});
      Frames(1);
      for (int f = 0; f < fingers; ++f) puddle::Input::InjectFingerUp(f, {point.x + 40.0f * f, point.y});
    }
    Frames(1);
    const bool now = Playing(presenter->timelineMoveToNext);
    slides += now && !sliding;
    sliding = now;
  }
  EXPECT_GE(slides, 4);
  EXPECT_EQ(ScenePartCount(), parts) << "scene objects and components made during play and left behind";
  // Left alone, the round in progress settles, and then a plain round plays through.
  ASSERT_TRUE(
      Until([&] { return !Playing(presenter->timelineMoveToNext) && interactor->SelectedSlimeColorList().empty(); }, 1200));
  Seconds(0.1);
  PickAndLand(FindKey(SlimeColor::Red), 0);
  PickAndLand(FindKey(SlimeColor::Blue), 1);
  EXPECT_TRUE(Until([&] { return Playing(presenter->timelineMoveToNext); }));
}

// Leaving the scene in the middle of any step cancels it silently.
TEST_F(Game04ScenarioTest, LeavingMidSequenceIsSilent) {
  for (double leaveAfter : {0.3, 1.7, 3.5, 6.5, 8.4}) {
    SCOPED_TRACE(leaveAfter);
    Open();
    std::vector<std::string> errors;
    puddle::Log::SetSink([&](puddle::LogLevel level, std::string_view line) {
      if (level >= puddle::LogLevel::Warning) errors.emplace_back(line);
    });
    Tap(Slime(0)->OwnerRef());
    Seconds(1.2);
    Tap(Slime(2)->OwnerRef());
    Seconds(leaveAfter);
    Engine().UnloadScene(Engine().ActiveScene());
    Seconds(4);
    puddle::Log::ResetSink();
    EXPECT_EQ(errors, std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace Quibblo::Game04
