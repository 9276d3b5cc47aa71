#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/bake/sound/Mastering.hpp"

using namespace slime::bake;

namespace {

double Db(double level) { return 20.0 * std::log10(level); }

// A tone of `seconds` at `level`, mono or stereo.
AudioClip Tone(double hz, double seconds, float level, int channels = 1) {
    AudioClip c;
    c.channels = channels;
    const auto frames = static_cast<size_t>(seconds * kSampleRate);
    for (size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<float>(level * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kSampleRate));
        for (int ch = 0; ch < channels; ++ch) c.samples.push_back(v);
    }
    return c;
}

}  // namespace

TEST(Mastering, MusicGoesToItsLoudnessUnlessItsPeaksWouldPassTheirLimit) {
    // A steady tone reaches the loudness; a quiet tone with one loud hit is held by its peak.
    AudioClip steady = Tone(220, 2.0, 0.9f, 2);
    MasterMusic(steady);
    EXPECT_NEAR(Db(RmsLevel(steady)), kMusicRmsDb, 0.05);
    EXPECT_LT(Db(PeakLevel(steady)), kMusicPeakLimitDb);

    AudioClip spiky = Tone(220, 2.0, 0.01f, 2);
    spiky.samples[1000] = 0.9f;
    MasterMusic(spiky);
    EXPECT_NEAR(Db(PeakLevel(spiky)), kMusicPeakLimitDb, 0.05);
    EXPECT_LT(Db(RmsLevel(spiky)), kMusicRmsDb);
}

TEST(Mastering, LimitingHoldsTheCeilingAndLeavesQuietPartsAlone) {
    AudioClip clip = Tone(300, 1.0, 0.2f);
    // A loud burst in the middle.
    for (size_t i = 24000; i < 24480; ++i) clip.samples[i] *= 4.0f;
    const AudioClip before = clip;
    LimitPeaks(clip, 0.5f);
    EXPECT_LE(PeakLevel(clip), 0.5f + 1e-6f);
    // Far from the burst nothing changed; just before it the gain is already coming down.
    for (size_t i = 0; i < 20000; ++i) ASSERT_EQ(clip.samples[i], before.samples[i]) << i;
    for (size_t i = 44000; i < clip.samples.size(); ++i) ASSERT_NEAR(clip.samples[i], before.samples[i], 2e-3) << i;
    EXPECT_LT(std::fabs(clip.samples[23990]), std::fabs(before.samples[23990]));
}

TEST(Mastering, VoicesReachTheirLoudnessWithPeaksAtTheEffectCeiling) {
    // Speech-like: quiet syllables with sharp peaks that would pass the ceiling if simply raised.
    AudioClip voice = Tone(180, 1.2, 0.05f);
    for (size_t i = 0; i < voice.samples.size(); i += 4800) voice.samples[i] = 0.4f;
    MasterVoice(voice);
    EXPECT_NEAR(Db(ActiveRmsLevel(voice)), kVoiceActiveRmsDb, 1.0);
    EXPECT_LE(Db(PeakLevel(voice)), kEffectPeakLimitDb + 0.01);
}
