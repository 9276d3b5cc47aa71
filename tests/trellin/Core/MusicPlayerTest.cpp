/*
 * Exercises the shared music player by stepping frames of 1/60 s and reading its two audio
 * sources: one loops the music, the other plays short effects. An effect fades the music out over
 * 30 frames, pauses it, announces its start and finish through the message broker, and brings the
 * music back after a short wait. The player and the broker are reached through static accessors,
 * so the fixture resets the audio system before and after a test. The last case covers the helpers
 * that wait for a sound on any source.
 */
#include "trellin/Core/MusicPlayer.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "../TrellinTestSupport.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Time.hpp"
#include "engine/rx/MessageBroker.hpp"
#include "trellin/Component/MusicDirector.hpp"
#include "trellin/Extension/AudioSourceExtensions.hpp"
#include "trellin/Message/PlayMEFinishMessage.hpp"
#include "trellin/Message/PlayMEStartMessage.hpp"

namespace trellin_test {
namespace {

using puddle::AudioClip;
using puddle::Ref;
using Quibblo::Trellin::MusicPlayer;
using namespace ::Trellin::Runtime::Scripts::Message;
namespace AudioSourceExtensions = Quibblo::Trellin::AudioSourceExtensions;

constexpr float kMusicFrame = 1.0f / 60.0f;

// Builds a mono clip of constant level whose length is exact in samples: 0.5 s at 48000 Hz gives
// 24000. The rounding keeps a duration that is not exact in binary from losing a sample to
// truncation.
std::unique_ptr<AudioClip> ClipOfSeconds(double seconds, const std::string& name) {
  puddle::AudioBuffer b;
  b.channels = 1;
  b.sampleRate = 48000;
  b.samples.assign(static_cast<size_t>(std::llround(seconds * b.sampleRate)), 0.25f);
  return AudioClip::FromBuffer(std::move(b), name);
}

class MusicPlayerTest : public FrameworkTest {
 protected:
  MusicPlayerTest() {
    puddle::AudioSystem::ResetCurrent();
    engine.CreateScene("Game");
    music = ClipOfSeconds(60, "music");
    jingle = ClipOfSeconds(0.5, "jingle");
  }
  ~MusicPlayerTest() override { puddle::AudioSystem::ResetCurrent(); }
  void Frames(int n) { engine.StepFrames(n, kMusicFrame); }

  std::unique_ptr<AudioClip> music, jingle;
};

TEST_F(MusicPlayerTest, OnePersistentObjectWithALoopingMusicSourceAndAnEffectSource) {
  MusicPlayer& player = MusicPlayer::Current();
  EXPECT_EQ(&MusicPlayer::Current(), &player);
  auto bgm = player.AudioSourceBGM();
  ASSERT_TRUE(bgm);
  EXPECT_EQ(bgm->Owner().Name(), "MusicPlayer");
  EXPECT_TRUE(bgm->Owner().GetScene()->IsPersistent());
  EXPECT_TRUE(bgm->Loop());
  EXPECT_FALSE(bgm->IsPlaying());
  EXPECT_FALSE(player.AudioSourceME()->Loop());
  EXPECT_NE(bgm.Get(), player.AudioSourceME().Get());
  // The player's object lives in the persistent scene, so unloading the others must leave its
  // sources alive.
  engine.UnloadAllScenesExceptPersistent();
  EXPECT_TRUE(player.AudioSourceBGM());
}

TEST_F(MusicPlayerTest, TheSameClipGoesOnUnlessAskedToRestart) {
  MusicPlayer& player = MusicPlayer::Current();
  player.PlayBGM(music.get(), true);
  Frames(60);
  float position = player.AudioSourceBGM()->Time();
  EXPECT_GT(position, 0.9f);
  // With true, a clip that is already playing keeps its position, so the time goes on past the
  // value read above; with false the same clip starts again from 0.
  player.PlayBGM(music.get(), true);
  Frames(1);
  EXPECT_GT(player.AudioSourceBGM()->Time(), position);
  player.PlayBGM(music.get(), false);
  Frames(1);
  EXPECT_LT(player.AudioSourceBGM()->Time(), 0.1f);
}

TEST_F(MusicPlayerTest, FadeOutStepsTheVolumeFrameByFrame) {
  MusicPlayer& player = MusicPlayer::Current();
  player.PlayBGM(music.get(), false);
  Frames(5);
  auto fade = player.FadeOutBGMAsync(30);
  // Entry 0 is read before any frame has run, so volumes[k] is the level k frames after the call:
  // 1 at k = 0, 0.5 at k = 15 and 0 at k = 30.
  std::vector<float> volumes = {player.AudioSourceBGM()->Volume()};
  for (int i = 0; i < 30; ++i) {
    player.PlayBGM(jingle.get(), false);  // ignored while the fade runs
    Frames(1);
    volumes.push_back(player.AudioSourceBGM()->Volume());
  }
  for (int k = 0; k <= 30; ++k) EXPECT_FLOAT_EQ(volumes[k], (30 - k) / 30.0f) << "frame F+" << k;
  // The volume reaches 0 at frame 30, but the fade still counts as running; it completes one frame
  // later, in frame 31.
  EXPECT_TRUE(player.IsBGMFadingOut());
  EXPECT_FALSE(fade.IsCompleted());
  Frames(1);
  EXPECT_TRUE(fade.IsCompleted());
  EXPECT_FALSE(player.IsBGMFadingOut());
  // Still the first clip, which shows that none of the 30 jingle requests made during the fade was
  // kept for later.
  EXPECT_EQ(player.AudioSourceBGM()->Clip(), Ref<AudioClip>(music.get()));
  EXPECT_TRUE(player.AudioSourceBGM()->IsPlaying());  // silent, not stopped
  // A fade of 0 frames silences at once (no division by zero) and completes the next frame.
  player.PlayBGM(music.get(), false);
  auto instant = player.FadeOutBGMAsync(0);
  EXPECT_EQ(player.AudioSourceBGM()->Volume(), 0.0f);
  Frames(1);
  EXPECT_TRUE(instant.IsCompleted());
}

TEST_F(MusicPlayerTest, AnEffectHoldsTheMusicBackBetweenItsMessages) {
  MusicPlayer& player = MusicPlayer::Current();
  player.PlayBGM(music.get(), false);
  Frames(10);
  std::vector<std::string> events;
  double finishedAt = -1, backAt = -1;
  auto& broker = puddle::MessageBroker::Default();
  // The handler runs at the moment of the message, so it proves that the music is already paused
  // and silent when the effect is announced.
  broker.Receive<PlayMEStartMessage>().Subscribe([&](const PlayMEStartMessage&) {
    events.push_back("start");
    EXPECT_TRUE(player.AudioSourceBGM()->IsPaused());
    EXPECT_EQ(player.AudioSourceBGM()->Volume(), 0.0f);
  });
  broker.Receive<PlayMEFinishMessage>().Subscribe([&](const PlayMEFinishMessage&) {
    events.push_back("finish");
    finishedAt = puddle::Time::TimeSinceStart();
  });
  const long long called = puddle::Time::FrameCount();
  auto me = player.PlayMEAsync(jingle.get());
  long long startFrame = -1;
  // The bound only stops a hang. The expected length is about 31 frames of fade, 30 of jingle (0.5
  // s) and 24 of wait (0.4 s), some 85 in all.
  for (int i = 0; i < 200 && !me.IsCompleted(); ++i) {
    Frames(1);
    if (startFrame < 0 && !events.empty()) startFrame = puddle::Time::FrameCount();
  }
  ASSERT_TRUE(me.IsCompleted());
  me.GetResult();
  backAt = puddle::Time::TimeSinceStart();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "finish"}));
  EXPECT_EQ(startFrame, called + 31);  // after the 30-frame fade
  // The music comes back 0.4 s after the finish message. Completion is seen only on a frame
  // boundary, so up to one frame more is allowed, and 1e-6 covers rounding.
  EXPECT_GE(backAt - finishedAt, 0.4 - 1e-6);
  EXPECT_LT(backAt - finishedAt, 0.4 + kMusicFrame + 1e-6);
  EXPECT_EQ(player.AudioSourceBGM()->Volume(), 1.0f);
  EXPECT_TRUE(player.AudioSourceBGM()->IsPlaying());
  EXPECT_GT(player.AudioSourceBGM()->Time(), 0.1f);  // resumed where it was paused
}

TEST_F(MusicPlayerTest, AnEffectWithoutMusicNeedsNoFade) {
  MusicPlayer& player = MusicPlayer::Current();
  int starts = 0;
  puddle::MessageBroker::Default().Receive<PlayMEStartMessage>().Subscribe([&](const PlayMEStartMessage&) { ++starts; });
  auto me = player.PlayMEAsync(jingle.get());
  // With no music playing, the start message is sent inside the PlayMEAsync call itself, before
  // any frame is stepped.
  EXPECT_EQ(starts, 1);  // no fade to wait for
  RunUntilDone(me);
  me.GetResult();
  EXPECT_FALSE(player.AudioSourceBGM()->Clip());
}

TEST_F(MusicPlayerTest, MusicDirectorStartsTheSceneMusicOnItsFirstFrame) {
  auto object = puddle::SceneObject::Create("Director");
  auto* director = object->AddComponent<Quibblo::Trellin::MusicDirector>();
  director->audioClip = music.get();
  // Adding the component is not enough: the clip is assigned after AddComponent, and the music
  // starts with the first frame.
  EXPECT_FALSE(MusicPlayer::Current().AudioSourceBGM()->IsPlaying());
  Frames(1);
  EXPECT_TRUE(MusicPlayer::Current().AudioSourceBGM()->IsPlaying());
  EXPECT_EQ(MusicPlayer::Current().AudioSourceBGM()->Clip(), Ref<AudioClip>(music.get()));
}

TEST_F(MusicPlayerTest, PlaybackWaitsEndWithTheSoundAndTokensEndOnlyTheWait) {
  auto object = puddle::SceneObject::Create("Speaker");
  Ref<puddle::AudioSource> source = object->AddComponent<puddle::AudioSource>();
  source->SetPlayOnAwake(false);
  auto shot = AudioSourceExtensions::PlayOneShotAsync(source, jingle.get(), 0.5f);
  EXPECT_FALSE(shot.IsCompleted());
  // 25 frames are 0.42 s, short of the 0.5 s clip; the 10 that follow bring it to 0.58 s, past its
  // end.
  Frames(25);
  EXPECT_FALSE(shot.IsCompleted());
  Frames(10);
  EXPECT_TRUE(shot.IsCompleted());

  puddle::CancellationTokenSource cts;
  auto cancelled = AudioSourceExtensions::PlayOneShotAsync(source, jingle.get(), 1.0f, cts.Token());
  cts.Cancel();
  Frames(1);
  EXPECT_TRUE(cancelled.IsCanceled());
  EXPECT_TRUE(source->IsPlaying());  // the sound goes on

  int items = 0, completions = 0;
  AudioSourceExtensions::PlayOneShotAsObservable(source, jingle.get(), 1.0f)
      .Subscribe([&](const puddle::Unit&) { ++items; }, nullptr, [&] { ++completions; });
  // Destroying the speaker ends the wait as a completion without an item, so a subscriber can tell
  // it from a sound that played out.
  puddle::Destroy(object);
  Frames(2);
  EXPECT_EQ(items, 0);
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace trellin_test
