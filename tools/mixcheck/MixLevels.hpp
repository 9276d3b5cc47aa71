#pragma once
// Levels of a captured mix (interleaved stereo float at the mixer's rate, as PUDDLE_AUDIO_CAPTURE
// writes it): how loud it is on average and at its loudest, and how often it reaches the mixer's
// limiter. Given the same run once with the music alone and once with play on top, the difference
// of the two is the effects and voices alone, so their balance against the music can be read off.
#include <cstddef>
#include <string>
#include <vector>

namespace slime::mixcheck {

// The mixer's limiter leaves samples up to this level untouched and bends anything above it.
constexpr float kLimiterKnee = 0.9f;

struct Levels {
    double seconds = 0.0;
    double rmsDb = -120.0;         // over the whole capture
    double peak = 0.0;             // largest absolute sample
    double loudestDb = -120.0;     // RMS of the loudest 100 ms window
    double activeRmsDb = -120.0;   // while it sounds (slime::bake::ActiveRmsLevel)
    double overKneePercent = 0.0;  // share of 10 ms blocks with a sample above kLimiterKnee
};

Levels Measure(const std::vector<float>& stereo, int sampleRate);

// `mix` minus `music`, sample by sample over the shorter of the two.
std::vector<float> Difference(const std::vector<float>& mix, const std::vector<float>& music);

// RMS in dBFS of `stereo` between `fromSeconds` and `toSeconds` (-120 for silence).
double RmsDbBetween(const std::vector<float>& stereo, int sampleRate, double fromSeconds, double toSeconds);

std::string FormatDb(double db);

}  // namespace slime::mixcheck
