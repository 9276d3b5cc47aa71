#pragma once
// Converts decoded sound to the mixer's rate once, at load time, so the mixer itself never
// interpolates and loops stay sample-exact.
#include "engine/audio/AudioBuffer.hpp"

namespace puddle {

class Resampler {
 public:
  // Cubic (Catmull-Rom) interpolation, reading the clip as periodic so loops join without a seam;
  // the length in seconds is kept to within one frame.
  // A buffer already at `targetRate` is returned unchanged.
  static AudioBuffer ToRate(AudioBuffer source, int targetRate);
};

}  // namespace puddle
