// Game 8 as the child plays it: the real scene, headless, with the light dragged by a finger.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Raster.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game08/interactor/GameInteractor.hpp"
#include "games/game08/presenter/GamePresenter.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Core/MusicPlayer.hpp"

namespace Quibblo::Game08 {
namespace {

using puddle::Ref;
using puddle::Vector3;
using View::Game::Slime;

class Game08ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  Game08ScenarioTest() {
    LoadScene("Game08");
    Frames(1);
    interactor = &The<Interactor::GameInteractor>();
    presenter = &The<Presenter::GamePresenter>();
    light = presenter->lightMask;
    WaitUntil([&] { return !Presenting(); });
  }

  bool Presenting() const { return presenter->timelinePresent->State() == puddle::PlayState::Playing; }
  bool Clearing() const {
    for (const auto& t : presenter->timelineClearList)
      if (t->State() == puddle::PlayState::Playing) return true;
    return false;
  }
  template <class Condition>
  bool WaitUntil(Condition done, int maxFrames = 900) {
    for (int f = 0; f < maxFrames && !done(); ++f) Frames(1);
    return done();
  }

  int Arrangement() const { return interactor->ArrangementPatternIndex(); }
  const std::vector<Ref<Slime>>& Slimes() const {
    return presenter->arrangementPatternList[static_cast<size_t>(Arrangement())]->SlimeList();
  }
  Vector3 LightAt() const { return light->Owner().Position(); }

  static puddle::Vector2 ScreenOf(Vector3 world) {
    Vector3 s = puddle::Camera::Main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // A finger goes down on the light, drags it so that the light ends at `target` (the light sits
  // at the finger plus the drag offset) and stays down.
  void DragLightTo(Vector3 target, int steps = 12) {
    const Vector3 from = LightAt();
    const puddle::Vector2 offset = interactor->dragOffset;
    const Vector3 fingerEnd{target.x - offset.x, target.y - offset.y, from.z};
    puddle::Input::InjectFingerDown(0, ScreenOf(from));
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(steps);
      puddle::Input::InjectFingerMove(
          0, ScreenOf({from.x + (fingerEnd.x - from.x) * k, from.y + (fingerEnd.y - from.y) * k, from.z}));
      Frames(1);
    }
    fingerAt_ = fingerEnd;
  }
  // The finger, still down, moves so that the light stands at `target`.
  void MoveLightTo(Vector3 target) {
    const puddle::Vector2 offset = interactor->dragOffset;
    fingerAt_ = {target.x - offset.x, target.y - offset.y, 0};
    puddle::Input::InjectFingerMove(0, ScreenOf(fingerAt_));
    Frames(3);
  }
  void Lift() {
    puddle::Input::InjectFingerUp(0, ScreenOf(fingerAt_));
    Frames(2);
  }
  void LightOnto(const Ref<Slime>& slime) {
    DragLightTo(slime->Owner().Position());
    Lift();
  }
  // A place in the dark that touches no slime of the current arrangement.
  Vector3 EmptyDark() const { return {0, -1.5f, 0}; }

  Ref<Interactor::GameInteractor> interactor;
  Ref<Presenter::GamePresenter> presenter;
  Ref<View::Game::LightMask> light;

 private:
  Vector3 fingerAt_;
};

TEST_F(Game08ScenarioTest, ArrangementsComeInSceneOrderAndRoundAgain) {
  const int count = presenter->ArrangementPatternCount();
  ASSERT_GE(count, 2);
  for (int round = 0; round <= count; ++round) {
    ASSERT_EQ(Arrangement(), round % count);
    for (const auto& slime : Slimes()) EXPECT_TRUE(slime->Owner().ActiveInHierarchy());
    for (const auto& slime : Slimes()) LightOnto(slime);
    ASSERT_EQ(interactor->FoundSlimeIndexList().Count(), static_cast<int>(Slimes().size()));
    ASSERT_TRUE(WaitUntil([&] { return Arrangement() != round % count; }, 1200)) << "round " << round;
    EXPECT_TRUE(interactor->FindOutAllPlayed()) << "the next arrangement came before the jingle ended";
    EXPECT_EQ(interactor->FoundSlimeIndexList().Count(), 0);
    EXPECT_FALSE(presenter->slimeNameRenderer->IsAlreadyPresent()) << "the label stayed over the next arrangement";
    EXPECT_EQ(presenter->slimeNameRenderer->textName->GetText(), "");
    // The light jumped back to the middle for the new arrangement.
    EXPECT_NEAR(LightAt().x, 0, 1e-4);
    EXPECT_NEAR(LightAt().y, 0, 1e-4);
    WaitUntil([&] { return !Presenting(); });
  }
}

// The n-th different slime starts the clear one second later; the jingle starts with the clear's
// signal and ends before the next arrangement.
TEST_F(Game08ScenarioTest, TheLastSlimeStartsTheClearASecondLaterWithTheJingle) {
  const auto& slimes = Slimes();
  for (size_t i = 0; i + 1 < slimes.size(); ++i) LightOnto(slimes[i]);
  Seconds(2);
  EXPECT_FALSE(Clearing()) << "cleared before every slime was found";
  LightOnto(slimes.back());
  Seconds(0.9);
  EXPECT_FALSE(Clearing());
  Seconds(0.2);
  EXPECT_TRUE(Clearing());
  auto& music = Trellin::MusicPlayer::Current();
  WaitUntil([&] { return music.AudioSourceME()->IsPlaying(); }, 120);
  EXPECT_TRUE(music.AudioSourceME()->IsPlaying());
  EXPECT_EQ(music.AudioSourceME()->Clip(), interactor->audioClipFindOutAll);
  const int before = Arrangement();
  WaitUntil([&] { return Arrangement() != before; }, 1200);
  EXPECT_FALSE(music.AudioSourceME()->IsPlaying());
}

TEST_F(Game08ScenarioTest, ASlimeFoundAgainReplaysItsReactionButCountsOnce) {
  const Ref<Slime> slime = Slimes().front();
  LightOnto(slime);
  EXPECT_TRUE(slime->IsFound());
  EXPECT_EQ(slime->animator->GetCurrentAnimatorStateInfo(0).name, "Found");
  EXPECT_EQ(interactor->FoundSlimeIndexList().Count(), 1);
  ASSERT_TRUE(WaitUntil([&] { return !slime->IsFound(); }, 600)) << "the name reading never ended";
  DragLightTo(EmptyDark());
  Lift();
  WaitUntil([&] { return slime->animator->GetCurrentAnimatorStateInfo(0).name == "Idle"; }, 120);
  LightOnto(slime);
  EXPECT_TRUE(slime->IsFound());
  EXPECT_EQ(slime->animator->GetCurrentAnimatorStateInfo(0).name, "Found");
  EXPECT_EQ(interactor->FoundSlimeIndexList().Count(), 1);
}

TEST_F(Game08ScenarioTest, TheLabelShowsTheFoundNameUntilTheLightLeavesTheSlime) {
  const auto& slimes = Slimes();
  auto& label = *presenter->slimeNameRenderer;
  DragLightTo(slimes[0]->Owner().Position());
  EXPECT_TRUE(label.IsAlreadyPresent());
  EXPECT_EQ(label.textName->GetText(), label.nameSetData->GetSlimeName(slimes[0]->Type(), slimes[0]->Color()));
  EXPECT_EQ(interactor->LastLightenSlimeIndex(), slimes[0]->Index());
  // Still dragging: off the slime into the dark, then about in the dark.
  int dismissals = 0;
  bool shown = label.IsAlreadyPresent();
  for (float dx : {-0.5f, -1.0f, -1.5f, -2.0f}) {
    MoveLightTo({EmptyDark().x + dx, EmptyDark().y, 0});
    if (shown && !label.IsAlreadyPresent()) ++dismissals;
    shown = label.IsAlreadyPresent();
  }
  Lift();
  EXPECT_EQ(dismissals, 1);
  EXPECT_FALSE(label.IsAlreadyPresent());
  EXPECT_EQ(interactor->LastLightenSlimeIndex(), -1);
  // Another slime brings it back with that slime's name.
  LightOnto(slimes[1]);
  EXPECT_TRUE(label.IsAlreadyPresent());
  EXPECT_EQ(label.textName->GetText(), label.nameSetData->GetSlimeName(slimes[1]->Type(), slimes[1]->Color()));
}

TEST_F(Game08ScenarioTest, TheLightStaysWhereTheFingerLifted) {
  DragLightTo(EmptyDark());
  Lift();
  const Vector3 at = LightAt();
  EXPECT_NEAR(at.y, EmptyDark().y, 0.05);
  Seconds(3);
  EXPECT_NEAR(LightAt().x, at.x, 1e-4);
  EXPECT_NEAR(LightAt().y, at.y, 1e-4);
}

// The darkness is drawn over the room and the light is cut out of it: a slime in the dark is not
// seen until the light stands on it.
TEST_F(Game08ScenarioTest, ASlimeIsSeenOnlyInTheLight) {
  const Ref<Slime> slime = Slimes().front();
  auto brightness = [&](Vector3 world) {
    const puddle::Framebuffer& fb = puddle::RenderSystem::Instance().RenderScreen();
    const puddle::Vector2 s = ScreenOf(world);
    const uint32_t p = fb.At(static_cast<int>(s.x), fb.Height() - 1 - static_cast<int>(s.y));
    return puddle::PixelRedOf(p) + puddle::PixelGreenOf(p) + puddle::PixelBlueOf(p);
  };
  const Vector3 body = slime->Owner().Position();
  EXPECT_LT(brightness(body), 150) << "the slime shows through the dark";
  EXPECT_GT(brightness(LightAt()), 300) << "the room does not show in the light";
  DragLightTo(body);
  EXPECT_GT(brightness(body), 300) << "the slime does not show in the light";
  EXPECT_LT(brightness({body.x > 0 ? body.x - 4.5f : body.x + 4.5f, body.y, 0}), 150) << "the dark lifted elsewhere";
  Lift();
}

// Leaving the game while the jingle of a clear plays: nothing runs on for the closed scene.
TEST_F(Game08ScenarioTest, LeavingDuringTheJingleEndsEverythingQuietly) {
  for (const auto& slime : Slimes()) LightOnto(slime);
  ASSERT_TRUE(WaitUntil([&] { return Trellin::MusicPlayer::Current().AudioSourceME()->IsPlaying(); }, 300));
  LoadScene("Game18");
  Seconds(6);
  EXPECT_FALSE(Trellin::MusicPlayer::Current().AudioSourceME()->IsPlaying());
}

// Leaving in the middle of the one-second wait, and in the middle of the name reading.
TEST_F(Game08ScenarioTest, LeavingMidSequenceEndsEverythingQuietly) {
  LightOnto(Slimes().front());
  for (size_t i = 1; i < Slimes().size(); ++i) LightOnto(Slimes()[i]);
  Seconds(0.5);
  LoadScene("Game18");
  Seconds(3);
  EXPECT_FALSE(Trellin::MusicPlayer::Current().AudioSourceME()->IsPlaying());
}

}  // namespace
}  // namespace Quibblo::Game08
