/*
 * Checks what Mixer writes and what it reports about its voices. Each test builds its own mixer,
 * starts voices and then renders blocks, since rendering is what moves the clock and the ramps on.
 * Output is interleaved stereo; RenderLeft keeps one side for the mono clips, LargestStep turns a
 * click into a number, and PhaseOf looks a voice up by id. Constant clips make the gain directly
 * visible, while rising clips make the playing position visible.
 */
#include "engine/audio/Mixer.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/audio/AudioTestClips.hpp"

namespace puddle {
namespace {

using testclips::Buffer;
using testclips::Constant;

// Renders `frames` frames and returns the left channel.
std::vector<float> RenderLeft(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  m.Render(out.data(), frames);
  std::vector<float> left(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) left[i] = out[2 * i];
  return left;
}

// Largest jump between neighbouring samples: a click shows as a jump near full scale.
float LargestStep(const std::vector<float>& s, float previous = 0.0f) {
  // `previous` is the last sample before `s`, so a jump at the border of two blocks counts too;
  // the default stands for silence.
  float worst = 0;
  for (float v : s) {
    worst = std::max(worst, std::fabs(v - previous));
    previous = v;
  }
  return worst;
}

VoicePhase PhaseOf(const Mixer& m, VoiceId id) {
  std::vector<VoiceStatus> st;
  m.CollectStatus(st);
  for (auto& s : st)
    if (s.id == id) return s.phase;
  // An id missing from the list also reads as Finished, so this cannot tell an ended voice from
  // one that never started.
  return VoicePhase::Finished;
}

TEST(Mixer, FadesAVoiceInInsteadOfJumpingToFullScale) {
  Mixer m(48000);
  // In order: id, clip, volume, loop flag and the clock frame to start on.
  m.Start({1, Constant(0.8f, 48000), 1.0f, false, 0});
  auto left = RenderLeft(m, 512);
  // An even fade rises by 0.8 / kStartRampFrames a frame; half as much again is allowed, while an
  // instant start would step by 0.8.
  EXPECT_LT(left[0], 0.8f / Mixer::kStartRampFrames * 1.5f);
  EXPECT_LT(LargestStep(left), 0.8f / Mixer::kStartRampFrames * 1.5f);
  EXPECT_FLOAT_EQ(left[Mixer::kStartRampFrames + 10], 0.8f);
}

TEST(Mixer, StopFadesOutAndThenTheVoiceIsGone) {
  Mixer m(48000);
  m.Start({1, Constant(0.8f, 48000), 1.0f, false, 0});
  RenderLeft(m, 1000);
  m.Stop(1);
  EXPECT_EQ(PhaseOf(m, 1), VoicePhase::Finished);  // reads finished at once
  auto left = RenderLeft(m, 1000);
  // Starting from 0.8, the level the last block ended on, also catches a drop on the first frame
  // after Stop.
  EXPECT_LT(LargestStep(left, 0.8f), 0.8f / Mixer::kStopRampFrames * 1.5f);
  EXPECT_EQ(left[Mixer::kStopRampFrames + 1], 0.0f);
  EXPECT_EQ(m.VoiceCount(), 0u);
}

TEST(Mixer, AClipThatEndsByItselfTapersToSilence) {
  Mixer m(48000);
  m.Start({1, Constant(0.8f, 2000), 1.0f, false, 0});
  auto left = RenderLeft(m, 4000);
  // The whole block is measured, so the start fade has to meet this bound as well as the taper.
  EXPECT_LT(LargestStep(left), 0.8f / Mixer::kEndTaperFrames * 1.5f);
  // The taper lies inside the clip's own last frames, so frame 1999 is nearly silent and 2000 is
  // already zero.
  EXPECT_LT(left[1999], 0.02f);
  EXPECT_EQ(left[2000], 0.0f);
  EXPECT_EQ(m.VoiceCount(), 0u);
}

TEST(Mixer, LoopsSampleExactlyWithoutAGap) {
  // A 100-frame ramp clip looped: after the fade-in every output sample is clip[k % 100].
  std::vector<float> ramp(100);
  // No two frames share a value, so a loop that slips by one frame shows at once.
  for (int i = 0; i < 100; ++i) ramp[i] = 0.001f * static_cast<float>(i + 1);
  Mixer m(48000);
  m.Start({1, Buffer(ramp), 1.0f, true, 0});
  auto left = RenderLeft(m, 1024);  // also crosses block edges below
  // 1024 is no multiple of 100, so this block has to pick the clip up at frame 24.
  auto more = RenderLeft(m, 777);
  left.insert(left.end(), more.begin(), more.end());
  for (size_t k = Mixer::kStartRampFrames; k < left.size(); ++k) ASSERT_FLOAT_EQ(left[k], ramp[k % 100]) << "frame " << k;
  EXPECT_EQ(PhaseOf(m, 1), VoicePhase::Playing);
}

TEST(Mixer, ScheduledVoiceStartsOnItsFrameInsideABlock) {
  Mixer m(48000);
  m.Start({1, Constant(0.5f, 48000), 1.0f, false, 700});
  auto a = RenderLeft(m, 512);
  EXPECT_EQ(PhaseOf(m, 1), VoicePhase::Scheduled);
  // The clock stands at 512, so the voice is due at index 700 - 512 = 188 of this block.
  auto b = RenderLeft(m, 512);
  for (float v : a) EXPECT_EQ(v, 0.0f);
  for (int i = 0; i < 700 - 512; ++i) EXPECT_EQ(b[i], 0.0f);
  EXPECT_GT(b[700 - 512 + 1], 0.0f);
  EXPECT_GT(b[700 - 512 + Mixer::kStartRampFrames], 0.49f);
}

TEST(Mixer, PauseHoldsThePositionAndResumeContinuesFromIt) {
  std::vector<float> ramp(48000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 48000.0f;
  Mixer m(48000);
  m.Start({1, Buffer(ramp), 1.0f, false, 0});
  RenderLeft(m, 1000);
  m.Pause(1);
  auto fading = RenderLeft(m, 1000);
  EXPECT_EQ(PhaseOf(m, 1), VoicePhase::Paused);
  EXPECT_EQ(fading.back(), 0.0f);
  std::vector<VoiceStatus> st;
  m.CollectStatus(st);
  ASSERT_EQ(st.size(), 1u);
  const int64_t heldAt = st[0].position;
  // The fade-out still consumes clip frames, so the voice holds kStopRampFrames past frame 1000
  // and resumes there.
  EXPECT_EQ(heldAt, 1000 + Mixer::kStopRampFrames);
  RenderLeft(m, 5000);  // time passes while paused
  m.CollectStatus(st);
  EXPECT_EQ(st[0].position, heldAt);
  m.Resume(1);
  auto resumed = RenderLeft(m, 1000);
  EXPECT_FLOAT_EQ(resumed[Mixer::kStartRampFrames + 5], ramp[heldAt + Mixer::kStartRampFrames + 5]);
  EXPECT_LT(LargestStep(fading, ramp[999]), 0.03f);
  EXPECT_LT(LargestStep(resumed), 0.03f);
}

TEST(Mixer, VolumeChangesGlideInsteadOfStepping) {
  Mixer m(48000);
  m.Start({1, Constant(0.8f, 48000), 1.0f, false, 0});
  RenderLeft(m, 500);
  m.SetVolume(1, 0.0f);
  auto left = RenderLeft(m, 500);
  EXPECT_LT(LargestStep(left, 0.8f), 0.8f / Mixer::kVolumeRampFrames * 1.5f);
  EXPECT_EQ(left[Mixer::kVolumeRampFrames + 1], 0.0f);
  EXPECT_EQ(PhaseOf(m, 1), VoicePhase::Playing);  // silent but still playing, as a faded-out BGM is
}

TEST(Mixer, ManyLoudVoicesStayWithinFullScale) {
  Mixer m(48000);
  for (VoiceId id = 1; id <= 16; ++id) m.Start({id, Constant(0.9f, 4800), 1.0f, false, 0});
  std::vector<float> out(2 * 2048);
  m.Render(out.data(), 2048);
  for (float v : out) ASSERT_LE(std::fabs(v), 1.0f);
  // Sixteen voices of 0.9 add up to 14.4; the output must press against full scale, not merely be
  // averaged to 0.9.
  EXPECT_GT(out[2 * 1000], 0.99f);
}

TEST(Mixer, MonoPlaysOnBothSidesAndStereoKeepsItsSides) {
  Mixer m(48000);
  m.Start({1, Constant(0.25f, 1000), 1.0f, false, 0});
  m.Start({2, Buffer(std::vector<float>(2000, 0.0f), 2), 1.0f, false, 0});
  auto stereo = std::make_shared<AudioBuffer>();
  stereo->channels = 2;
  stereo->sampleRate = 48000;
  for (int i = 0; i < 1000; ++i) stereo->samples.insert(stereo->samples.end(), {0.5f, -0.5f});
  m.Start({3, stereo, 1.0f, false, 0});
  std::vector<float> out(2 * 400);
  m.Render(out.data(), 400);
  // Left is 0.25 + 0.5 and right 0.25 - 0.5; the stereo voice of zeros adds nothing.
  EXPECT_FLOAT_EQ(out[2 * 300], 0.75f);
  EXPECT_FLOAT_EQ(out[2 * 300 + 1], -0.25f);
}

TEST(Mixer, SixteenBitClipsSoundLikeTheirFloatOriginal) {
  // Ramps, loops and the end taper all run over a compacted clip just as over the float one.
  std::vector<float> wave;
  for (int i = 0; i < 3000; ++i) wave.push_back(static_cast<float>(std::sin(i * 0.05)) * 0.6f);
  for (bool loop : {false, true}) {
    auto original = Buffer(wave, 1);
    auto compact = std::make_shared<AudioBuffer>(*original);
    compact->Compact();
    Mixer a(48000), b(48000);
    a.Start({1, original, 0.8f, loop, 0});
    b.Start({1, compact, 0.8f, loop, 0});
    // 4000 frames run past the 3000 of the clip, so the block holds the end taper or, when
    // looping, the wrap.
    std::vector<float> outA(2 * 4000), outB(2 * 4000);
    a.Render(outA.data(), 4000);
    b.Render(outB.data(), 4000);
    for (size_t i = 0; i < outA.size(); ++i) ASSERT_NEAR(outA[i], outB[i], 1.0f / 32768.0f) << "sample " << i << " loop " << loop;
  }
}

TEST(Mixer, AdvancingWithoutOutputKeepsTheSameTimeline) {
  // Headless runs advance with a null buffer; voice states must match a real render exactly.
  auto clip = Constant(0.5f, 10000);
  Mixer mixed(48000), dry(48000);
  for (Mixer* m : {&mixed, &dry}) {
    m->Start({1, clip, 1.0f, false, 0});
    // Voice 2 starts at frame 3000 and voice 1 runs out at 10000; neither is a multiple of 800, so
    // both changes fall inside a block.
    m->Start({2, clip, 1.0f, true, 3000});
  }
  std::vector<float> out(2 * 800);
  for (int frame = 0; frame < 30; ++frame) {
    if (frame == 5) {
      mixed.Pause(2);
      dry.Pause(2);
    }
    if (frame == 9) {
      mixed.Resume(2);
      dry.Resume(2);
    }
    mixed.Render(out.data(), 800);
    dry.Render(nullptr, 800);
    std::vector<VoiceStatus> a, b;
    mixed.CollectStatus(a);
    dry.CollectStatus(b);
    ASSERT_EQ(a.size(), b.size()) << "frame " << frame;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].phase, b[i].phase);
      EXPECT_EQ(a[i].position, b[i].position);
    }
  }
  EXPECT_EQ(mixed.Clock(), 24000);
  EXPECT_EQ(dry.Clock(), 24000);
}

TEST(Mixer, IgnoresEmptyClipsAndUnknownVoices) {
  Mixer m(48000);
  m.Start({1, nullptr, 1.0f, false, 0});
  m.Start({2, Buffer({}), 1.0f, true, 0});  // an empty looping clip must not spin forever
  // None of these ids was started; the calls must leave the mixer without a voice.
  m.Stop(42);
  m.Pause(43);
  m.SetVolume(44, 0.5f);
  std::vector<float> out(2 * 64);
  m.Render(out.data(), 64);
  EXPECT_EQ(m.VoiceCount(), 0u);
}

}  // namespace
}  // namespace puddle
