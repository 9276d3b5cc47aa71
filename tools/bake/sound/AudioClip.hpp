#pragma once
// A clip of float samples (interleaved channels, nominally -1..1) and what every baked clip
// gets: 16-bit PCM WAV output, peak and length figures, and click-free edges.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace slime::bake {

constexpr int kSampleRate = 48000;  // the engine mixer's rate: clips load without resampling

struct AudioClip {
    int channels = 1;
    int sampleRate = kSampleRate;
    std::vector<float> samples;  // interleaved

    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double Seconds() const { return static_cast<double>(Frames()) / sampleRate; }
};

// Largest absolute sample value (1.0 is full scale).
float PeakLevel(const AudioClip& clip);
double PeakDecibels(const AudioClip& clip);
double RmsLevel(const AudioClip& clip);
// RMS over the 50 ms windows that are not near-silent (above -50 dBFS): how loud a sound is while
// it sounds, the measure by which effects, voices and music are balanced (tools/mixcheck uses it).
double ActiveRmsLevel(const AudioClip& clip);

// Scales the clip so that its peak is `peak` (a silent clip stays silent).
void NormalizePeak(AudioClip& clip, float peak);
// Raised-cosine fade-in and fade-out over the first and last `ms` milliseconds.
void FadeEdges(AudioClip& clip, double fadeInMs, double fadeOutMs);
// Drops leading and trailing frames quieter than `threshold`, keeping `keepMs` around the sound.
void TrimSilence(AudioClip& clip, float threshold, double keepMs);

// 16-bit PCM WAV. Writing clamps to full scale; reading accepts 8- and 16-bit PCM.
void WriteWav(const std::filesystem::path& path, const AudioClip& clip);
std::vector<std::uint8_t> SerializeWav(const AudioClip& clip);
AudioClip ReadWav(const std::filesystem::path& path);
AudioClip ParseWav(const std::vector<std::uint8_t>& bytes, const std::string& origin);

}  // namespace slime::bake
