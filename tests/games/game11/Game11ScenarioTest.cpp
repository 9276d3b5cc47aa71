// Game 11 as the child plays it: the real scene, headless, with one, two and three fingers on the
// bells, and the mix captured to hear which note rang.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "games/game11/presenter/GamePresenter.hpp"
#include "games/game11/view/game/Handbell.hpp"
#include "games/game11/view/game/HandbellCollection.hpp"
#include "tests/games/support/GameSceneWorld.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game11 {
namespace {

using Model::HandbellPitch;
using puddle::Input;
using puddle::Ref;
using View::Game::Handbell;

double NoteHz(HandbellPitch pitch) {
  static const int semitonesFromA4[] = {-9, -7, -5, -4, -2, 0, 2, 3};
  return 440.0 * std::pow(2.0, semitonesFromA4[static_cast<int>(pitch)] / 12.0);
}

// The frequency between `lo` and `hi` Hz (0.5 Hz steps) at which the mono mix is strongest.
double StrongestHz(const std::vector<float>& mono, double lo, double hi) {
  double best = 0, bestPower = -1;
  const double rate = puddle::AudioSystem::kSampleRate;
  for (double f = lo; f <= hi; f += 0.5) {
    const double w = 2 * M_PI * f / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (float x : mono) {
      const double s0 = x + c * s1 - s2;
      s2 = s1, s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    if (power > bestPower) bestPower = power, best = f;
  }
  return best;
}

double Rms(const std::vector<float>& mono, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(mono[i]) * mono[i];
  return std::sqrt(sum / double(to - from));
}

class Game11ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  Game11ScenarioTest() {
    Input::SetMultiTouchEnabled(true);
    LoadScene("Game11");
    Frames(1);
    collection = &The<View::Game::HandbellCollection>();
    collection->OnTaikoPressAsObservable().Subscribe([this](HandbellPitch p) { pressed.push_back(p); }).AddTo(*collection);
    collection->OnTaikoReleaseAsObservable().Subscribe([this](HandbellPitch p) { released.push_back(p); }).AddTo(*collection);
  }
  ~Game11ScenarioTest() override { puddle::AudioSystem::Current().SetCaptureSink(nullptr); }

  Ref<Handbell> Bell(HandbellPitch pitch) const {
    for (const auto& bell : collection->handbellList)
      if (bell->Pitch() == pitch) return bell;
    return {};
  }
  // The middle of the bell's body on the screen.
  static puddle::Vector2 PointOn(const Ref<Handbell>& bell) {
    const puddle::Vector3 s = puddle::Camera::Main()->WorldToScreenPoint(bell->Owner().Position());
    return {s.x, s.y};
  }
  static puddle::Vector2 PointOnTheWall() {
    const puddle::Vector3 s = puddle::Camera::Main()->WorldToScreenPoint({0, 6.5f, 0});
    return {s.x, s.y};
  }
  // Which of the bell's movements plays: the one whose object is active.
  static const char* Movement(const Ref<Handbell>& bell) {
    const bool press = bell->HandbellTimelinePress->Owner().ActiveSelf();
    const bool release = bell->HandbellTimelineRelease->Owner().ActiveSelf();
    const bool wait = bell->HandbellTimelineWait->Owner().ActiveSelf();
    if (press + release + wait != 1) return "several";
    return press ? "press" : release ? "release" : "wait";
  }
  void StartCapture() {
    mix.clear();
    puddle::AudioSystem::Current().SetCaptureSink([this](const float* s, int frames) {
      for (int i = 0; i < frames; ++i) mix.push_back(0.5f * (s[2 * i] + s[2 * i + 1]));
    });
  }

  Ref<View::Game::HandbellCollection> collection;
  std::vector<HandbellPitch> pressed, released;
  std::vector<float> mix;  // mono, from StartCapture on
};

// Every bell: the press movement and its own note at its pitch in the mix; the release on lifting;
// then the idle movement once the release has played.
TEST_F(Game11ScenarioTest, EachBellRingsItsOwnNoteAtItsPitchAndGoesBackToIdle) {
  for (HandbellPitch pitch : Trellin::EnumUtility::GetValues<HandbellPitch>()) {
    SCOPED_TRACE(puddle::EnumName(pitch));
    auto bell = Bell(pitch);
    ASSERT_TRUE(bell);
    EXPECT_STREQ(Movement(bell), "wait");
    StartCapture();
    Input::InjectFingerDown(0, PointOn(bell));
    Seconds(0.4);
    EXPECT_TRUE(bell->isTap());
    EXPECT_STREQ(Movement(bell), "press");
    // Around the note, a whole tone either way: a neighbouring bell or a note played at the wrong
    // speed peaks elsewhere, and silence peaks anywhere.
    const double hz = StrongestHz(std::vector<float>(mix.begin() + 2400, mix.end()), NoteHz(pitch) * 0.88, NoteHz(pitch) * 1.12);
    EXPECT_NEAR(hz, NoteHz(pitch), NoteHz(pitch) * 0.01);
    Input::InjectFingerUp(0, PointOn(bell));
    Frames(1);
    EXPECT_FALSE(bell->isTap());
    EXPECT_STREQ(Movement(bell), "release");
    Seconds(0.5);
    EXPECT_STREQ(Movement(bell), "wait");
    EXPECT_FALSE(bell->isAnimPlaying());
    Seconds(1.2);  // the ring dies down before the next bell
  }
  EXPECT_EQ(pressed, Trellin::EnumUtility::GetValues<HandbellPitch>());
  EXPECT_EQ(released, pressed);
}

// Sliding off a held bell releases it once; lifting the finger afterwards does nothing more. A
// finger that went down elsewhere and is lifted on a bell neither rings nor releases it.
TEST_F(Game11ScenarioTest, SlidingOffReleasesOnceAndAPressFromElsewhereDoesNothing) {
  auto bell = Bell(HandbellPitch::E4);
  Input::InjectFingerDown(0, PointOn(bell));
  Frames(2);
  Input::InjectFingerMove(0, PointOnTheWall());
  Frames(1);
  EXPECT_STREQ(Movement(bell), "release");
  Input::InjectFingerUp(0, PointOnTheWall());
  Seconds(0.6);
  EXPECT_EQ(released, std::vector<HandbellPitch>{HandbellPitch::E4});
  EXPECT_STREQ(Movement(bell), "wait");

  Input::InjectFingerDown(1, PointOnTheWall());
  Frames(1);
  Input::InjectFingerMove(1, PointOn(bell));
  Frames(1);
  Input::InjectFingerUp(1, PointOn(bell));
  Frames(2);
  EXPECT_EQ(pressed, std::vector<HandbellPitch>{HandbellPitch::E4});
  EXPECT_EQ(released.size(), 1u);
  EXPECT_STREQ(Movement(bell), "wait");
}

// Two hands hold two bells, both rung and both held; a third finger sliding across a held bell
// does not put it down; each bell is released by its own finger only.
TEST_F(Game11ScenarioTest, SeveralFingersHoldSeveralBellsEachReleasedByItsOwnFinger) {
  auto low = Bell(HandbellPitch::C4), high = Bell(HandbellPitch::G4);
  StartCapture();
  Input::InjectFingerDown(0, PointOn(low));
  Input::InjectFingerDown(1, PointOn(high));
  Seconds(0.5);
  EXPECT_TRUE(low->isTap() && high->isTap());
  EXPECT_TRUE(collection->isTapEach());
  EXPECT_EQ(pressed.size(), 2u);
  // Both notes sound together.
  std::vector<float> chord(mix.begin() + 2400, mix.end());
  EXPECT_NEAR(StrongestHz(chord, 250, 290), NoteHz(HandbellPitch::C4), 2.6);
  EXPECT_NEAR(StrongestHz(chord, 375, 410), NoteHz(HandbellPitch::G4), 3.9);

  Input::InjectFingerDown(2, PointOnTheWall());
  Frames(1);
  Input::InjectFingerMove(2, PointOn(high));
  Frames(1);
  Input::InjectFingerMove(2, PointOnTheWall());
  Frames(1);
  Input::InjectFingerUp(2, PointOnTheWall());
  Frames(1);
  EXPECT_TRUE(high->isTap());
  EXPECT_STREQ(Movement(high), "press");

  Input::InjectFingerUp(0, PointOn(low));
  Frames(1);
  EXPECT_FALSE(low->isTap());
  EXPECT_TRUE(high->isTap());
  Input::InjectFingerUp(1, PointOn(high));
  Frames(1);
  EXPECT_FALSE(collection->isTapEach());
  EXPECT_EQ(released, (std::vector<HandbellPitch>{HandbellPitch::C4, HandbellPitch::G4}));
}

// Pressing during the release cuts it off and plays the press from its start (not from where the
// earlier press had got to), rings again over the note still sounding, and a release played to its
// end after that still brings the idle back.
TEST_F(Game11ScenarioTest, PressingAgainRestartsThePressAndRingsOverTheLastNote) {
  auto bell = Bell(HandbellPitch::A4);
  StartCapture();
  Input::InjectFingerDown(0, PointOn(bell));
  Seconds(0.5);
  Input::InjectFingerUp(0, PointOn(bell));
  Frames(6);
  ASSERT_STREQ(Movement(bell), "release");
  const size_t before = mix.size();
  Input::InjectFingerDown(0, PointOn(bell));
  Frames(1);
  EXPECT_STREQ(Movement(bell), "press");
  EXPECT_LT(bell->HandbellTimelinePress->Time(), 2.5 / 60);
  Frames(3);
  // The second strike is louder than the first ring was just before it: it adds, it does not cut.
  EXPECT_GT(Rms(mix, before, mix.size()), 1.3 * Rms(mix, before - 2400, before));
  EXPECT_EQ(pressed.size(), 2u);
  Input::InjectFingerUp(0, PointOn(bell));
  Seconds(0.6);
  EXPECT_STREQ(Movement(bell), "wait");
  EXPECT_EQ(released.size(), 2u);
}

// Leaving the game while bells are held and being put down: the next scene opens cleanly and the
// old bells' ends do nothing there.
TEST_F(Game11ScenarioTest, LeavingWhileBellsMoveEndsQuietly) {
  Input::InjectFingerDown(0, PointOn(Bell(HandbellPitch::C5)));
  Input::InjectFingerDown(1, PointOn(Bell(HandbellPitch::D4)));
  Frames(3);
  Input::InjectFingerUp(1, PointOn(Bell(HandbellPitch::D4)));
  Frames(2);
  LoadScene("Game11");
  Input::InjectFingerUp(0, {10, 10});
  Seconds(1);
  collection = &The<View::Game::HandbellCollection>();
  for (const auto& bell : collection->handbellList) {
    EXPECT_STREQ(Movement(bell), "wait");
    EXPECT_FALSE(bell->isTap());
  }
}

}  // namespace
}  // namespace Quibblo::Game11
