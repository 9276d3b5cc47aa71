#pragma once
// The desktop output device through SDL2's audio subsystem (SDL_INIT_AUDIO only, so it works with
// or without a window).
#include <functional>
#include <memory>

#include "engine/audio/AudioSystem.hpp"

namespace puddle {

// Opens the default device for interleaved stereo float at `sampleRate` (SDL converts if the
// hardware wants another format). `render` is called on SDL's audio thread. Returns null and logs
// one warning when no device can be opened.
std::unique_ptr<AudioOutputDevice> OpenSdlAudioDevice(int sampleRate, std::function<void(float*, int)> render);

}  // namespace puddle
