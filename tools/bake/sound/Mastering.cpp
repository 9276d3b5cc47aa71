#include "tools/bake/sound/Mastering.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

namespace slime::bake {

double DbToLevel(double db) { return std::pow(10.0, db / 20.0); }

std::string FormatDb(double db) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", db);
    return text;
}

void MasterMusic(AudioClip& clip) {
    const double rms = RmsLevel(clip);
    const float peak = PeakLevel(clip);
    if (rms <= 0.0 || peak <= 0.0f) return;
    const double gain = std::min(DbToLevel(kMusicRmsDb) / rms, DbToLevel(kMusicPeakLimitDb) / peak);
    for (float& s : clip.samples) s = static_cast<float>(s * gain);
}

void MasterJingle(AudioClip& clip) { NormalizePeak(clip, static_cast<float>(DbToLevel(kJinglePeakDb))); }

void LimitPeaks(AudioClip& clip, float ceiling) {
    std::vector<float>& x = clip.samples;
    const size_t n = x.size();
    if (n == 0 || ceiling <= 0.0f) return;
    const size_t ahead = static_cast<size_t>(clip.sampleRate / 200);  // 5 ms
    std::vector<float> need(n);
    for (size_t i = 0; i < n; ++i) need[i] = std::min(1.0f, ceiling / std::max(1e-9f, std::fabs(x[i])));
    // The lowest gain any sample in the next `ahead` samples needs, then averaged over the last
    // `ahead` samples: every average covers the sample it is applied to, so none passes the ceiling.
    std::vector<float> lowest(n);
    std::deque<size_t> window;  // indices of increasing need
    for (size_t k = n; k-- > 0;) {
        while (!window.empty() && need[window.back()] >= need[k]) window.pop_back();
        window.push_back(k);
        while (window.front() >= k + ahead) window.pop_front();
        lowest[k] = need[window.front()];
    }
    const double release = std::exp(-1.0 / (0.08 * clip.sampleRate));
    double sum = 0.0, gain = 1.0;
    for (size_t i = 0; i < n; ++i) {
        sum += lowest[i];
        if (i >= ahead) sum -= lowest[i - ahead];
        const double smooth = sum / static_cast<double>(std::min(i + 1, ahead));
        gain = std::min(smooth, gain * release + (1.0 - release) * smooth);
        x[i] = static_cast<float>(x[i] * gain);
    }
}

void MasterVoice(AudioClip& clip) {
    const auto ceiling = static_cast<float>(DbToLevel(kEffectPeakLimitDb));
    // Limiting lowers the loudness a little; a few more passes make it up.
    for (int pass = 0; pass < 4; ++pass) {
        const double active = ActiveRmsLevel(clip);
        if (active <= 0.0) return;
        const double gain = DbToLevel(kVoiceActiveRmsDb) / active;
        if (pass > 0 && gain < DbToLevel(0.2)) return;
        for (float& s : clip.samples) s = static_cast<float>(s * gain);
        LimitPeaks(clip, ceiling);
    }
}

}  // namespace slime::bake
