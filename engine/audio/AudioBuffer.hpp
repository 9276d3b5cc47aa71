#pragma once
// Decoded sound: interleaved 32-bit float samples in [-1, 1] with their channel count and rate.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace puddle {

struct AudioBuffer {
  int channels = 0;    // 1 (mono) or 2 (stereo); decoders fold anything wider down to stereo
  int sampleRate = 0;  // frames per second
  std::vector<float> samples;

  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
  double LengthSeconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

}  // namespace puddle
