#pragma once
// The desktop output device through SDL2's audio subsystem (SDL_INIT_AUDIO only, so it works with
// or without a window).
#include <functional>
#include <memory>

#include "engine/audio/AudioSystem.hpp"

namespace puddle {

// Opens the default device for interleaved stereo float at `sampleRate` (SDL converts if the
// hardware wants another format), paused: `render` is called on SDL's audio thread once it is
// resumed. Returns null and logs one warning when no device can be opened. Any thread may open it.
std::unique_ptr<AudioOutputDevice> OpenSdlAudioDevice(int sampleRate, std::function<void(float*, int)> render);

// SDL keeps data for each thread that calls it (its error text); a thread that SDL did not start
// gives it back with this before it ends.
void ReleaseSdlThreadData();

}  // namespace puddle
