/*
 * Measures how loud interleaved stereo samples are and takes one capture from another. Measure
 * goes over the same samples several times, for the overall level and peak, the loudest window,
 * the level while sounding and the blocks above the limiter's knee. Mean squares become decibels
 * through ToDb, whose floor keeps silence finite.
 */
#include "tools/mixcheck/MixLevels.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/bake/sound/AudioClip.hpp"

namespace slime::mixcheck {

namespace {

// The argument is already a square, hence 10 and not 20: an RMS of 0.5 arrives as 0.25 and gives
// about -6.0. The floor meets the curve, as 1e-12 is exactly -120 dB.
double ToDb(double meanSquare) { return meanSquare > 1e-12 ? 10.0 * std::log10(meanSquare) : -120.0; }

// Mean square of each whole window of `frames` frames (both channels together).
std::vector<double> WindowPowers(const std::vector<float>& stereo, size_t frames) {
    std::vector<double> powers;
    const size_t total = stereo.size() / 2;
    // A tail shorter than one window is left out. `frames` is also the step, so it must be above
    // 0.
    for (size_t start = 0; start + frames <= total; start += frames) {
        double sum = 0.0;
        for (size_t i = start * 2; i < (start + frames) * 2; ++i) sum += static_cast<double>(stereo[i]) * stereo[i];
        powers.push_back(sum / static_cast<double>(frames * 2));
    }
    return powers;
}

}  // namespace

Levels Measure(const std::vector<float>& stereo, int sampleRate) {
    Levels l;
    const size_t frames = stereo.size() / 2;
    // Empty input keeps the defaults, which also avoids the divisions by zero below.
    if (frames == 0 || sampleRate <= 0) return l;
    l.seconds = static_cast<double>(frames) / sampleRate;
    double sum = 0.0;
    for (float s : stereo) {
        sum += static_cast<double>(s) * s;
        l.peak = std::max<double>(l.peak, std::fabs(s));
    }
    l.rmsDb = ToDb(sum / static_cast<double>(stereo.size()));

    // At 48000 Hz a window is 4800 frames. A capture shorter than one window leaves loudestDb at
    // -120.
    for (double p : WindowPowers(stereo, static_cast<size_t>(sampleRate / 10))) l.loudestDb = std::max(l.loudestDb, ToDb(p));

    slime::bake::AudioClip clip;
    clip.channels = 2;
    clip.sampleRate = sampleRate;
    clip.samples = stereo;
    const double active = slime::bake::ActiveRmsLevel(clip);
    l.activeRmsDb = active > 0 ? 20.0 * std::log10(active) : -120.0;

    const size_t block = static_cast<size_t>(sampleRate / 100);
    size_t blocks = 0, over = 0;
    // Here a shorter last block does count: 1000 frames in blocks of 480 make three blocks, and
    // one over the knee gives 33.3 percent.
    for (size_t start = 0; start < frames; start += block, ++blocks) {
        const size_t end = std::min(frames, start + block) * 2;
        for (size_t i = start * 2; i < end; ++i) {
            if (std::fabs(stereo[i]) > kLimiterKnee) {
                ++over;
                break;
            }
        }
    }
    l.overKneePercent = 100.0 * static_cast<double>(over) / static_cast<double>(blocks);
    return l;
}

std::vector<float> Difference(const std::vector<float>& mix, const std::vector<float>& music) {
    std::vector<float> out(std::min(mix.size(), music.size()));
    for (size_t i = 0; i < out.size(); ++i) out[i] = mix[i] - music[i];
    return out;
}

double RmsDbBetween(const std::vector<float>& stereo, int sampleRate, double fromSeconds, double toSeconds) {
    // Seconds become whole frames before doubling, so the range starts on a left sample: 0.9 s at
    // 48000 Hz is frame 43200, index 86400.
    const size_t from = std::min(stereo.size(), static_cast<size_t>(std::max(0.0, fromSeconds) * sampleRate) * 2);
    const size_t to = std::min(stereo.size(), static_cast<size_t>(std::max(0.0, toSeconds) * sampleRate) * 2);
    if (to <= from) return -120.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(stereo[i]) * stereo[i];
    return ToDb(sum / static_cast<double>(to - from));
}

std::string FormatDb(double db) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", db);
    return text;
}

}  // namespace slime::mixcheck
