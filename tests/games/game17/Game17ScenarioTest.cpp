// Game 17 as the child plays it: the real scene, headless, taps on the drums and on the slime, and
// the mix captured to hear which drum sounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "games/game17/model/MasterData.hpp"
#include "games/game17/presenter/GamePresenter.hpp"
#include "games/game17/view/game/Slime.hpp"
#include "games/game17/view/game/TaikoCollection.hpp"
#include "tests/games/support/GameSceneWorld.hpp"

namespace Quibblo::Game17 {
namespace {

using Model::TaikoType;
using puddle::Ref;
using View::Game::Slime;
using View::Game::Taiko;

// The clip's first channel as floats.
std::vector<float> SamplesOf(const puddle::AudioClip& clip) {
  const puddle::AudioBuffer& pcm = *clip.Pcm();
  std::vector<float> out;
  for (int64_t i = 0; i < pcm.Frames(); ++i) {
    const size_t at = static_cast<size_t>(i * pcm.channels);
    out.push_back(pcm.IsCompact() ? pcm.samples16[at] / 32768.0f : pcm.samples[at]);
  }
  return out;
}

size_t Onset(const std::vector<float>& s) {
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::fabs(x));
  for (size_t i = 0; i < s.size(); ++i)
    if (std::fabs(s[i]) > 0.05f * peak) return i;
  return s.size();
}

// How alike two sounds are over their first 0.15 s after their onsets (1: the same wave), at the
// best of a few samples' shift.
double Likeness(const std::vector<float>& a, const std::vector<float>& b) {
  const size_t oa = Onset(a), ob = Onset(b), n = 7200;
  double best = -1;
  for (int shift = -48; shift <= 48; ++shift) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 60; i < n; ++i) {
      const long ia = static_cast<long>(oa + i), ib = static_cast<long>(ob + i) + shift;
      if (ia >= static_cast<long>(a.size()) || ib < 0 || ib >= static_cast<long>(b.size())) break;
      ab += a[ia] * b[ib], aa += a[ia] * a[ia], bb += b[ib] * b[ib];
    }
    if (aa > 0 && bb > 0) best = std::max(best, ab / std::sqrt(aa * bb));
  }
  return best;
}

class Game17ScenarioTest : public GamesTesting::GameSceneWorld {
 protected:
  Game17ScenarioTest() {
    LoadScene("Game17");
    Frames(1);
    presenter = &The<Presenter::GamePresenter>();
    slime = presenter->slime;
  }
  ~Game17ScenarioTest() override { puddle::AudioSystem::Current().SetCaptureSink(nullptr); }

  Ref<Taiko> Drum(TaikoType type) const {
    for (const auto& taiko : presenter->taikoCollection->taikoList)
      if (taiko->Type() == type) return taiko;
    return {};
  }
  Ref<puddle::PlayableDirector> DrummingOn(TaikoType type) const {
    return type == TaikoType::Left    ? slime->SlimeTaikoTimeline_Left
           : type == TaikoType::Right ? slime->SlimeTaikoTimeline_Right
                                      : slime->SlimeTaikoTimeline;
  }
  // The slime's action now: the name of the one active timeline object, "several" or "none".
  std::string Action() const {
    std::string found;
    int active = 0;
    for (const auto& player : {slime->SlimeWaitTimeline, slime->SlimeTaikoTimeline, slime->SlimeTaikoTimeline_Left,
                               slime->SlimeTaikoTimeline_Right, slime->SlimeSquareTimeline, slime->SlimeGizagizaTimeline})
      if (player->Owner().ActiveSelf()) ++active, found = player->Owner().Name();
    return active == 1 ? found : active == 0 ? "none" : "several";
  }
  // Which of the slime's drawings shows.
  std::string Shape() const {
    std::string shown;
    for (const char* name : {"Base", "Square", "Spine"})
      if (slime->Owner().Find(std::string("Visual/") + name)->ActiveSelf()) shown += name;
    return shown;
  }
  void StartCapture() {
    mix.clear();
    puddle::AudioSystem::Current().SetCaptureSink([this](const float* s, int frames) {
      for (int i = 0; i < frames; ++i) mix.push_back(0.5f * (s[2 * i] + s[2 * i + 1]));
    });
  }
  void WaitForIdle() {
    for (int f = 0; f < 300 && Action() != "Wait"; ++f) Frames(1);
  }

  Ref<Presenter::GamePresenter> presenter;
  Ref<Slime> slime;
  std::vector<float> mix;
};

// Each drum: its own sound (the mix is most like that drum's clip), its bounce with its burst, the
// slime's drumming on that drum, then the idle again.
TEST_F(Game17ScenarioTest, EachDrumSoundsBouncesAndTheSlimeDrumsOnItThenIdles) {
  auto master = Model::MasterData::Current();
  ASSERT_TRUE(master);
  const struct {
    TaikoType type;
    const char* drumming;
  } cases[] = {{TaikoType::Left, "TaikoLeft"}, {TaikoType::Center, "TaikoCenter"}, {TaikoType::Right, "TaikoRight"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(puddle::EnumName(c.type));
    ASSERT_EQ(Action(), "Wait");
    StartCapture();
    Tap(Drum(c.type)->OwnerRef());
    EXPECT_EQ(Action(), c.drumming);
    EXPECT_TRUE(Drum(c.type)->Owner().Find("Strike")->ActiveSelf());
    Seconds(0.25);
    const double own = Likeness(mix, SamplesOf(*master->TaikoSoundClips[c.type]));
    EXPECT_GT(own, 0.9);
    for (TaikoType other : {TaikoType::Left, TaikoType::Center, TaikoType::Right}) {
      if (other != c.type) {
        EXPECT_GT(own, Likeness(mix, SamplesOf(*master->TaikoSoundClips[other])) + 0.2) << puddle::EnumName(other);
      }
    }
    Seconds(0.6);
    EXPECT_EQ(Action(), "Wait");
    EXPECT_EQ(Shape(), "Base");
    EXPECT_FALSE(Drum(c.type)->Owner().Find("Strike")->ActiveSelf());
  }
}

// A second tap on the same drum during the drumming starts the drumming and the bounce again from
// their starts, and the slime idles only when that second run ends.
TEST_F(Game17ScenarioTest, TappingTheSameDrumAgainRestartsTheDrummingAndTheBounce) {
  auto drum = Drum(TaikoType::Right);
  auto drumming = DrummingOn(TaikoType::Right);
  Tap(drum->OwnerRef());
  Frames(12);
  const double drummingBefore = drumming->Time(), bounceBefore = drum->TaikoClickedTimeline->Time();
  ASSERT_GT(drummingBefore, 0.15);
  Tap(drum->OwnerRef());
  EXPECT_LT(drumming->Time(), drummingBefore / 2);
  EXPECT_LT(drum->TaikoClickedTimeline->Time(), bounceBefore / 2);
  // The first run would have ended here.
  Seconds(drumming->Duration() - drummingBefore + 0.05);
  EXPECT_EQ(Action(), "TaikoRight");
  Seconds(0.4);
  EXPECT_EQ(Action(), "Wait");
}

// A tapped slime turns square or spiky, both over enough taps, each time from the start of the
// change and saying one line; a drum tap during a shape cuts it off, and the slime shows its usual
// shape while drumming and after.
TEST_F(Game17ScenarioTest, ASlimeTapChangesItsShapeAtRandomWithAVoice) {
  const auto& voices = Model::MasterData::Current()->slimeVoices;
  std::vector<Ref<puddle::AudioClip>> played;
  presenter->soundManager->PlayedAsObservable()
      .Subscribe([&](const Ref<puddle::AudioClip>& clip) { played.push_back(clip); })
      .AddTo(*presenter->soundManager);
  std::set<std::string> seen;
  for (int i = 0; i < 12; ++i) {
    StartCapture();
    played.clear();
    Tap(slime->OwnerRef());
    Frames(10);
    // One of the slime's lines, once a tap.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NE(std::find(voices.begin(), voices.end(), played[0]), voices.end());
    const std::string action = Action();
    EXPECT_TRUE(action == "Square" || action == "Gizagiza") << action;
    EXPECT_EQ(Shape(), action == "Square" ? "Square" : "Spine");
    seen.insert(action);
    Seconds(0.4);
    double energy = 0;
    for (float x : mix) energy += double(x) * x;
    EXPECT_GT(energy / double(mix.size()), 1e-5) << "no voice";
    if (i % 3 == 2) {
      Tap(Drum(TaikoType::Center)->OwnerRef());
      EXPECT_EQ(Action(), "TaikoCenter");
      EXPECT_EQ(Shape(), "Base");
    }
    WaitForIdle();
    EXPECT_EQ(Action(), "Wait");
    EXPECT_EQ(Shape(), "Base");
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Square", "Gizagiza"}));
}

// Two quick taps on the slime: the second change starts from its beginning (in either shape) and
// the slime idles once that one has played out.
TEST_F(Game17ScenarioTest, TappingTheSlimeAgainStartsTheChangeOver) {
  Tap(slime->OwnerRef());
  Frames(20);
  const auto playerOf = [this](const std::string& action) {
    return action == "Square" ? slime->SlimeSquareTimeline : slime->SlimeGizagizaTimeline;
  };
  ASSERT_GT(playerOf(Action())->Time(), 0.3);
  Tap(slime->OwnerRef());
  const std::string second = Action();
  EXPECT_LT(playerOf(second)->Time(), 0.1);
  Seconds(playerOf(second)->Duration() - 0.2);
  EXPECT_EQ(Action(), second);
  Seconds(0.4);
  EXPECT_EQ(Action(), "Wait");
  EXPECT_EQ(Shape(), "Base");
}

// Without lines to say the slime still changes shape, silently.
TEST_F(Game17ScenarioTest, WithoutVoicesTheSlimeChangesShapeSilently) {
  auto master = Model::MasterData::Current();
  const auto voices = master->slimeVoices;
  master->slimeVoices.clear();
  StartCapture();
  Tap(slime->OwnerRef());
  Seconds(0.5);
  master->slimeVoices = voices;
  EXPECT_NE(Shape(), "Base");
  float peak = 0;
  for (float x : mix) peak = std::max(peak, std::fabs(x));
  EXPECT_EQ(peak, 0.0f);
}

// Leaving in the middle of a shape change and of a drumming: the next scene opens cleanly.
TEST_F(Game17ScenarioTest, LeavingMidActionEndsQuietly) {
  Tap(slime->OwnerRef());
  Frames(5);
  Tap(Drum(TaikoType::Left)->OwnerRef());
  LoadScene("Game17");
  Seconds(2);
  presenter = &The<Presenter::GamePresenter>();
  slime = presenter->slime;
  EXPECT_EQ(Action(), "Wait");
  EXPECT_EQ(Shape(), "Base");
}

}  // namespace
}  // namespace Quibblo::Game17
