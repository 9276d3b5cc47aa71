#include "engine/audio/Resampler.hpp"

#include <cmath>

#include "engine/core/Exception.hpp"

namespace puddle {

AudioBuffer Resampler::ToRate(AudioBuffer source, int targetRate) {
  if (targetRate <= 0) throw ArgumentOutOfRangeException("targetRate");
  if (source.sampleRate == targetRate || source.Frames() == 0) return source;
  if (source.sampleRate <= 0) throw ArgumentOutOfRangeException("source.sampleRate");
  if (source.IsCompact()) throw ArgumentException("A compacted (16-bit) sound cannot be resampled; resample first.");

  const int channels = source.channels;
  const int64_t inFrames = source.Frames();
  const int64_t outFrames =
      std::max<int64_t>(1, std::llround(static_cast<double>(inFrames) * targetRate / static_cast<double>(source.sampleRate)));
  const double step = static_cast<double>(source.sampleRate) / targetRate;
  const float* in = source.samples.data();
  // Neighbours past either end wrap round: a clip that loops stays seamless, and for one that does
  // not, the first and last couple of frames lie inside the mixer's start and end ramps anyway.
  auto at = [&](int64_t frame, int c) {
    frame %= inFrames;
    if (frame < 0) frame += inFrames;
    return in[frame * channels + c];
  };

  AudioBuffer out;
  out.channels = channels;
  out.sampleRate = targetRate;
  out.samples.resize(static_cast<size_t>(outFrames * channels));
  for (int64_t o = 0; o < outFrames; ++o) {
    double pos = static_cast<double>(o) * step;
    int64_t i = static_cast<int64_t>(pos);
    float t = static_cast<float>(pos - static_cast<double>(i));
    for (int c = 0; c < channels; ++c) {
      float p0 = at(i - 1, c), p1 = at(i, c), p2 = at(i + 1, c), p3 = at(i + 2, c);
      float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
      float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
      float d = -0.5f * p0 + 0.5f * p2;
      out.samples[static_cast<size_t>(o * channels + c)] = ((a * t + b) * t + d) * t + p1;
    }
  }
  return out;
}

}  // namespace puddle
