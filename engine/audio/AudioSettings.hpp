#pragma once
// The audio clock as scripts see it.
namespace puddle {

class AudioSettings {
 public:
  // Seconds of audio the mixer has produced, as of this frame's audio submission. In the window it
  // follows the output device; in headless runs (or without a device) it advances with game time.
  static double DspTime();
  // The mixer's rate in frames per second.
  static int OutputSampleRate();
};

}  // namespace puddle
