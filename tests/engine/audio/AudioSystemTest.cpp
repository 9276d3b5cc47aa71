#include "engine/audio/AudioSystem.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/engine/audio/AudioTestClips.hpp"

namespace puddle {
namespace {

using testclips::Constant;

constexpr double kFrame = 1.0 / 60.0;

TEST(AudioSystem, AVoiceStartedThisFrameReadsScheduledUntilSubmitted) {
  AudioSystem audio;
  VoiceId id = audio.Start({Constant(0.5f, 4800)});
  EXPECT_EQ(audio.Status(id).phase, VoicePhase::Scheduled);
  audio.Submit(kFrame);
  EXPECT_EQ(audio.Status(id).phase, VoicePhase::Playing);
  EXPECT_EQ(audio.Status(id).position, 800);
}

TEST(AudioSystem, VirtualClockPlaysAClipForExactlyItsLengthOfGameTime) {
  // 0.8 s at 60 frames a second: submitted in frame 0, playing after the submissions of frames
  // 0..46, finished after the one of frame 47 (48 frames = 0.8 s).
  AudioSystem audio;
  VoiceId id = audio.Start({Constant(0.5f, 38400)});
  int playingSubmissions = 0;
  for (int frame = 0; frame < 100; ++frame) {
    audio.Submit(kFrame);
    if (audio.Status(id).phase != VoicePhase::Finished) ++playingSubmissions;
  }
  EXPECT_EQ(playingSubmissions, 47);
  EXPECT_NEAR(audio.DspTime(), 100 * kFrame, 1e-9);
}

TEST(AudioSystem, VirtualClockCarriesFractionsOfAFrame) {
  AudioSystem audio;
  for (int i = 0; i < 144; ++i) audio.Submit(1.0 / 144.0);  // 333.33 frames each
  EXPECT_EQ(audio.ClockFrames(), 48000);
  audio.Submit(-1.0);  // a negative delta never runs the clock backwards
  EXPECT_EQ(audio.ClockFrames(), 48000);
}

TEST(AudioSystem, DelayedAndScheduledStartsWaitOnTheAudioClock) {
  AudioSystem audio;
  audio.Submit(1.0);  // clock at 1 s
  auto clip = Constant(0.5f, 48000);
  VoiceId delayed = audio.Start({clip, 1.0f, false, VoiceRequest::When::AfterDelay, 24000});      // 1.5 s
  VoiceId scheduled = audio.Start({clip, 1.0f, false, VoiceRequest::When::AtClockFrame, 96000});  // 2.0 s
  VoiceId late = audio.Start({clip, 1.0f, false, VoiceRequest::When::AtClockFrame, 100});
  audio.Submit(0.25);
  EXPECT_EQ(audio.Status(delayed).phase, VoicePhase::Scheduled);
  EXPECT_EQ(audio.Status(scheduled).phase, VoicePhase::Scheduled);
  EXPECT_EQ(audio.Status(late).phase, VoicePhase::Playing);  // a time in the past starts at once
  EXPECT_EQ(audio.Status(late).position, 12000);
  audio.Submit(0.25);  // clock 1.5 s: due now, not yet heard
  EXPECT_EQ(audio.Status(delayed).phase, VoicePhase::Scheduled);
  audio.Submit(kFrame);
  EXPECT_EQ(audio.Status(delayed).phase, VoicePhase::Playing);
  EXPECT_EQ(audio.Status(delayed).position, 800);
  EXPECT_EQ(audio.Status(scheduled).phase, VoicePhase::Scheduled);
  audio.Submit(0.5);
  EXPECT_EQ(audio.Status(scheduled).phase, VoicePhase::Playing);
  EXPECT_EQ(audio.Status(scheduled).position, 800);
}

TEST(AudioSystem, CaptureSinkHearsWhatTheVirtualClockRenders) {
  AudioSystem audio;
  std::vector<float> heard;
  audio.SetCaptureSink([&](const float* s, int frames) { heard.insert(heard.end(), s, s + 2 * frames); });
  audio.Start({Constant(0.5f, 48000), 0.5f});
  audio.Submit(0.5);
  ASSERT_EQ(heard.size(), 2u * 24000);
  EXPECT_FLOAT_EQ(heard[2 * 10000], 0.25f);
  EXPECT_FLOAT_EQ(heard[2 * 10000 + 1], 0.25f);
}

TEST(AudioSystem, CommandsOfOneFrameApplyInOrder) {
  AudioSystem audio;
  VoiceId id = audio.Start({Constant(0.5f, 48000)});
  audio.Pause(id);
  audio.Submit(kFrame);
  EXPECT_EQ(audio.Status(id).phase, VoicePhase::Paused);
  EXPECT_EQ(audio.Status(id).position, 0);  // paused before it could start
  audio.Resume(id);
  audio.Submit(kFrame);
  EXPECT_EQ(audio.Status(id).phase, VoicePhase::Playing);
  audio.Stop(id);
  audio.Submit(kFrame);
  EXPECT_EQ(audio.Status(id).phase, VoicePhase::Finished);
}

TEST(AudioSystem, WithoutADeviceTheGameRunsSilentWithOneWarning) {
  // CI machines have no sound card; where one exists this simply attaches to it.
  AudioSystem audio;
  bool attached = audio.AttachDevice();
  EXPECT_EQ(audio.HasDevice(), attached);
  audio.DetachDevice();
  VoiceId id = audio.Start({Constant(0.5f, 800)});
  audio.Submit(kFrame);
  EXPECT_EQ(audio.Status(id).phase, VoicePhase::Finished);  // the virtual clock took over again
}

TEST(AudioSystem, WithADeviceTheDeviceClockDrivesTheVoices) {
  // SDL's file-writing driver stands in for a sound card, so the device path runs everywhere.
  auto file = std::filesystem::temp_directory_path() / ("puddle_disk_audio_" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    AudioSystem audio;
    ASSERT_TRUE(audio.AttachDevice());
    VoiceId id = audio.Start({testclips::Constant(0.5f, 4800)});  // 0.1 s
    audio.Submit(0.0);  // a device ignores the frame time; its callback advances the clock
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio.Status(id).phase != VoicePhase::Finished && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      audio.Submit(1.0);  // would be a whole second on the virtual clock
    }
    EXPECT_EQ(audio.Status(id).phase, VoicePhase::Finished);
    EXPECT_GE(audio.ClockFrames(), 4800);
    EXPECT_LT(audio.ClockFrames(), 48000);  // the device's clock, not the frame times given
    audio.DetachDevice();
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  // What the device wrote holds the sound.
  auto bytes = testclips::ReadFile(file.string());
  std::filesystem::remove(file);
  ASSERT_GE(bytes.size(), 4800u * 8);
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.5f, 1e-3f);
}

TEST(AudioSystem, ADeviceOpenedInTheBackgroundTakesTheClockOverAtASubmissionAndKeepsThePause) {
  auto file = std::filesystem::temp_directory_path() / ("puddle_disk_audio_bg_" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    AudioSystem audio;
    audio.SetOutputPaused(true);  // the window was hidden before the device was open
    ASSERT_TRUE(audio.AttachDeviceInBackground());
    EXPECT_FALSE(audio.AttachDeviceInBackground()) << "one device is on its way already";
    EXPECT_FALSE(audio.HasDevice()) << "only a submission hands the clock over";
    VoiceId id = audio.Start({testclips::Constant(0.5f, 4800)});  // 0.1 s
    int submissions = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!audio.HasDevice() && std::chrono::steady_clock::now() < until) {
      audio.Submit(kFrame);  // the virtual clock moves meanwhile
      ++submissions;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(audio.HasDevice());
    const int64_t handedOver = audio.ClockFrames();
    EXPECT_EQ(handedOver, static_cast<int64_t>(submissions - 1) * 800);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    audio.Submit(1.0);
    EXPECT_EQ(audio.ClockFrames(), handedOver) << "the device took over paused";
    audio.SetOutputPaused(false);
    until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio.Status(id).phase != VoicePhase::Finished && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      audio.Submit(1.0);
    }
    EXPECT_EQ(audio.Status(id).phase, VoicePhase::Finished);
    EXPECT_LT(audio.ClockFrames(), handedOver + 48000) << "the device's clock, not the frame times given";
  }
  {
    // Going away while the device is still being opened closes it once it is there.
    AudioSystem audio;
    ASSERT_TRUE(audio.AttachDeviceInBackground());
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace puddle
