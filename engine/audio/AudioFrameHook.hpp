#pragma once
// Connects the audio system to the running engine: once per frame, in the engine's audio phase,
// this frame's requests go to the mixer (and without a device the virtual clock advances by the
// frame's unscaled time).
namespace puddle {

// Idempotent for the running engine; a new engine gets its own hook. Does nothing without an engine.
void AttachAudioToEngine();

// For the application: attaches, and opens the output device unless the platform is headless
// (one warning and a silent game when none can be opened). The device is closed with the engine.
void StartAudio();

}  // namespace puddle
