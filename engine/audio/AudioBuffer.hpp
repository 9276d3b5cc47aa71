#pragma once
// Decoded sound: interleaved samples in [-1, 1] with their channel count and rate. Decoders and the
// resampler work in 32-bit float (`samples`); a clip that is kept for playing is compacted to 16-bit
// (`samples16`), which halves the memory of music and loses nothing the files held.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace puddle {

struct AudioBuffer {
  int channels = 0;    // 1 (mono) or 2 (stereo); decoders fold anything wider down to stereo
  int sampleRate = 0;  // frames per second
  std::vector<float> samples;
  std::vector<int16_t> samples16;  // used instead of `samples` once compacted
  // The rate and length the sound was made with, kept through resampling (0: as above).
  int madeAtRate = 0;
  int64_t madeFrames = 0;

  size_t SampleCount() const { return samples.empty() ? samples16.size() : samples.size(); }
  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(SampleCount()) / channels : 0; }
  double LengthSeconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
  bool IsCompact() const { return samples.empty() && !samples16.empty(); }
  // Sample `i` (interleaved) as float, whichever form the buffer is in.
  float SampleAt(size_t i) const { return samples.empty() ? static_cast<float>(samples16[i]) / 32768.0f : samples[i]; }

  // Rounds the float samples to 16-bit (clamped) and frees them.
  void Compact() {
    if (samples.empty()) return;
    samples16.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
      float v = samples[i] * 32768.0f;  // the decoders' scale, so 16-bit files come back exactly
      v = v > 32767.0f ? 32767.0f : (v < -32768.0f ? -32768.0f : v);
      samples16[i] = static_cast<int16_t>(v >= 0.0f ? v + 0.5f : v - 0.5f);
    }
    std::vector<float>().swap(samples);
  }

  // The other way round, for code that needs float samples (the resampler).
  void Expand() {
    if (!IsCompact()) return;
    samples.resize(samples16.size());
    for (size_t i = 0; i < samples16.size(); ++i) samples[i] = static_cast<float>(samples16[i]) / 32768.0f;
    std::vector<int16_t>().swap(samples16);
  }
};

}  // namespace puddle
