// mix-check: levels of captured mixes (PUDDLE_AUDIO_CAPTURE). Given the music alone and the same
// run with play on top, prints one table row: the music's RMS and peak, the mix's RMS, peak and
// time at the limiter, and the effects and voices (mix minus music) when they sound, with how far
// they stand above the music. Exit status 1 when the mix reaches the limiter.
//   mix-check --music MUSIC.wav --mix MIX.wav [--from SECONDS] [--name NAME] [--header]
// --from skips the start of both captures (the way into a game, the same in both runs).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.hpp"
#include "tools/mixcheck/MixLevels.hpp"

namespace {

using namespace slime::mixcheck;

// In their first 0.9 s (after --from) the scripts tap nothing, so both captures must agree there
// sample for sample; otherwise the music itself differs and the difference is not the effects.
constexpr double kQuietStartSeconds = 0.9;

puddle::AudioBuffer ReadCapture(const std::string& path, double fromSeconds) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read '" + path + "'");
    const std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    puddle::AudioBuffer b = puddle::AudioDecoder::Decode(std::as_bytes(std::span<const char>(chars)), path);
    b.Expand();
    if (b.channels != 2) throw std::runtime_error("'" + path + "' is not a stereo capture");
    const auto skip = static_cast<size_t>(fromSeconds * b.sampleRate) * 2;
    if (skip >= b.samples.size()) throw std::runtime_error("'" + path + "' ends before " + std::to_string(fromSeconds) + " s");
    b.samples.erase(b.samples.begin(), b.samples.begin() + static_cast<std::ptrdiff_t>(skip));
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    std::string musicPath, mixPath, name = "mix";
    bool header = false;
    double from = 0.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--music" && i + 1 < argc) {
            musicPath = argv[++i];
        } else if (arg == "--mix" && i + 1 < argc) {
            mixPath = argv[++i];
        } else if (arg == "--from" && i + 1 < argc) {
            from = std::max(0.0, std::atof(argv[++i]));
        } else if (arg == "--name" && i + 1 < argc) {
            name = argv[++i];
        } else if (arg == "--header") {
            header = true;
        } else {
            std::cerr << "usage: mix-check --music MUSIC.wav --mix MIX.wav [--from SECONDS] [--name NAME] [--header]\n";
            return 2;
        }
    }
    if (header) {
        std::printf("%-10s %9s %6s | %9s %6s %8s %8s | %9s %6s %8s | %s\n", "run", "music_rms", "peak", "mix_rms", "peak",
                    "loudest", "limiter", "fx_rms", "peak", "fx-music", "note");
    }
    if (musicPath.empty() || mixPath.empty()) return header ? 0 : 2;
    try {
        const puddle::AudioBuffer music = ReadCapture(musicPath, from);
        const puddle::AudioBuffer mix = ReadCapture(mixPath, from);
        const int rate = mix.sampleRate;
        const Levels m = Measure(music.samples, rate);
        const Levels x = Measure(mix.samples, rate);
        const std::vector<float> effects = Difference(mix.samples, music.samples);
        const Levels e = Measure(effects, rate);
        std::string note;
        if (RmsDbBetween(effects, rate, 0.0, kQuietStartSeconds) > -90.0) {
            note = "music differs between the runs: effect figures are not valid";
        }
        if (x.overKneePercent > 0) note += (note.empty() ? "" : "; ") + std::string("REACHES THE LIMITER");
        std::printf("%-10s %9s %6.3f | %9s %6.3f %8s %7.2f%% | %9s %6.3f %8s | %s\n", name.c_str(), FormatDb(m.rmsDb).c_str(),
                    m.peak, FormatDb(x.rmsDb).c_str(), x.peak, FormatDb(x.loudestDb).c_str(), x.overKneePercent,
                    FormatDb(e.activeRmsDb).c_str(), e.peak, FormatDb(e.activeRmsDb - m.rmsDb).c_str(), note.c_str());
        return x.overKneePercent > 0 ? 1 : 0;
    } catch (const std::exception& ex) {
        std::cerr << "mix-check: " << ex.what() << "\n";
        return 2;
    }
}
