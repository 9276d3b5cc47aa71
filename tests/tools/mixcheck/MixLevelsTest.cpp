#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/mixcheck/MixLevels.hpp"

using namespace slime::mixcheck;

namespace {

constexpr int kRate = 48000;

// Interleaved stereo: a tone at `level` during [from, to) seconds of `seconds`, silence elsewhere.
std::vector<float> Stereo(double seconds, double level, double from = 0.0, double to = 1e9) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate) * 2, 0.0f);
    for (size_t f = 0; f < s.size() / 2; ++f) {
        const double t = static_cast<double>(f) / kRate;
        if (t < from || t >= to) continue;
        s[f * 2] = s[f * 2 + 1] = static_cast<float>(level * std::sin(2 * std::numbers::pi * 440 * t));
    }
    return s;
}

}  // namespace

TEST(MixLevels, MeasuresLoudnessPeaksAndTimeAtTheLimiter) {
    // A steady tone: RMS 3 dB below its peak, equally loud everywhere, never at the limiter.
    const Levels steady = Measure(Stereo(2.0, 0.5), kRate);
    EXPECT_NEAR(steady.seconds, 2.0, 1e-9);
    EXPECT_NEAR(steady.peak, 0.5, 1e-3);
    EXPECT_NEAR(steady.rmsDb, 20 * std::log10(0.5 / std::sqrt(2.0)), 0.05);
    EXPECT_NEAR(steady.loudestDb, steady.rmsDb, 0.05);
    EXPECT_NEAR(steady.activeRmsDb, steady.rmsDb, 0.05);
    EXPECT_EQ(steady.overKneePercent, 0.0);

    // A tone for a tenth of the time: quiet on average, as loud as the steady one while it sounds.
    const Levels brief = Measure(Stereo(2.0, 0.5, 0.5, 0.7), kRate);
    EXPECT_NEAR(brief.rmsDb, steady.rmsDb - 10.0, 0.1);
    EXPECT_NEAR(brief.activeRmsDb, steady.rmsDb, 0.3);

    // Two samples above the knee, 0.5 s apart: two of the 200 blocks of 10 ms reach the limiter.
    std::vector<float> hits = Stereo(2.0, 0.1);
    hits[kRate / 2 * 2] = 0.95f;
    hits[kRate * 2 + 1] = -0.93f;
    EXPECT_NEAR(Measure(hits, kRate).overKneePercent, 1.0, 1e-9);
    EXPECT_EQ(Measure({}, kRate).peak, 0.0);
}

TEST(MixLevels, TheMixMinusTheMusicIsWhatPlayedOnTop) {
    const std::vector<float> music = Stereo(1.0, 0.2);
    std::vector<float> mix = music;
    const std::vector<float> tap = Stereo(1.0, 0.4, 0.5, 0.6);
    for (size_t i = 0; i < mix.size(); ++i) mix[i] += tap[i];
    const std::vector<float> effects = Difference(mix, music);
    ASSERT_EQ(effects.size(), music.size());
    EXPECT_EQ(RmsDbBetween(effects, kRate, 0.0, 0.5), -120.0);  // nothing before the tap
    EXPECT_NEAR(Measure(effects, kRate).activeRmsDb, 20 * std::log10(0.4 / std::sqrt(2.0)), 0.3);
    // A shorter capture limits the difference.
    EXPECT_EQ(Difference(mix, std::vector<float>(10, 0.0f)).size(), 10u);
}
