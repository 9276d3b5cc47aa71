#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSystem.hpp"
#include "tests/engine/audio/AudioTestClips.hpp"

namespace puddle {
namespace {

constexpr double kGroupFrame = 1.0 / 60.0;

// The listener's settings over the voices: a steady music voice (0.4) and a steady effect (0.2)
// mixed together, the level read at the end of each frame (past the mixer's 5 ms ramps).
class AudioGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio.SetCaptureSink([this](const float* s, int frames) {
      if (frames > 0) last = s[2 * (frames - 1)];
    });
    VoiceRequest music{testclips::Constant(0.5f, 4800), 0.8f, true};
    music.group = AudioGroup::Music;
    musicVoice = audio.Start(music);
    effectVoice = audio.Start({testclips::Constant(0.5f, 4800), 0.4f, true});
    Frame();
  }
  float Frame() {
    audio.Submit(kGroupFrame);
    return last;
  }
  AudioSystem audio;
  VoiceId musicVoice = 0, effectVoice = 0;
  float last = 0;
};

}  // namespace

TEST_F(AudioGroupTest, GroupVolumesAndMuteScalePlayingVoicesOfTheirGroupOnly) {
  EXPECT_NEAR(Frame(), 0.4f + 0.2f, 1e-5f);
  struct Case {
    const char* what;
    float music, effects;
    bool muted;
    float heard;
  };
  const std::vector<Case> cases = {
      {"music at half", 0.5f, 1.0f, false, 0.2f + 0.2f},
      {"effects off", 0.5f, 0.0f, false, 0.2f},
      {"muted", 0.5f, 0.0f, true, 0.0f},
      {"unmuted keeps the volumes", 0.5f, 0.0f, false, 0.2f},
      {"out of range is clamped", 7.0f, -3.0f, false, 0.4f},
      {"both full", 1.0f, 1.0f, false, 0.6f},
  };
  for (const Case& c : cases) {
    audio.SetGroupVolume(AudioGroup::Music, c.music);
    audio.SetGroupVolume(AudioGroup::Effects, c.effects);
    audio.SetMuted(c.muted);
    EXPECT_NEAR(Frame(), c.heard, 1e-5f) << c.what;
  }
}

TEST_F(AudioGroupTest, AVoiceKeepsItsOwnVolumeUnderTheSettings) {
  audio.SetGroupVolume(AudioGroup::Effects, 0.5f);
  audio.SetVolume(effectVoice, 0.2f);  // the voice's own volume, under the effects' half
  EXPECT_NEAR(Frame(), 0.4f + 0.05f, 1e-5f);
  audio.SetGroupVolume(AudioGroup::Effects, 1.0f);
  EXPECT_NEAR(Frame(), 0.4f + 0.1f, 1e-5f);
  // Started while muted: silent, and heard at its volume once unmuted.
  audio.SetMuted(true);
  audio.Stop(musicVoice);
  VoiceRequest music{testclips::Constant(0.5f, 4800), 1.0f, true};
  music.group = AudioGroup::Music;
  audio.Start(music);
  EXPECT_NEAR(Frame(), 0.0f, 1e-5f);
  audio.SetMuted(false);
  EXPECT_NEAR(Frame(), 0.5f + 0.1f, 1e-5f);
}

}  // namespace puddle
