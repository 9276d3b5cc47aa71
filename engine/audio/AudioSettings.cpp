/*
 * Passes the audio system's clock and fixed mixer rate on to scripts.
 */
#include "engine/audio/AudioSettings.hpp"

#include "engine/audio/AudioSystem.hpp"

namespace puddle {

double AudioSettings::DspTime() { return AudioSystem::Current().DspTime(); }
int AudioSettings::OutputSampleRate() { return AudioSystem::kSampleRate; }

}  // namespace puddle
