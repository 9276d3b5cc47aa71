#pragma once
// The main thread's door to the mixer. Calls made during a frame are queued and handed to the mixer
// together in the engine's audio phase (Submit); the state that scripts read back (is a voice playing,
// where is it, what is the audio clock) is the state as of the last submission, so it never changes
// in the middle of a frame.
//
// Two clocks: with an output device the device's callback renders and so drives the clock; without
// one (headless runs, or no device could be opened) Submit advances a virtual clock by the frame's
// unscaled time, so a 0.8 s clip stops 0.8 s of game time after it started.
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioBuffer.hpp"
#include "engine/audio/Mixer.hpp"

namespace puddle {

class AudioOutputDevice;

// What a sound is, for the listener's volume settings: music (background music, jingles) or an effect.
enum class AudioGroup : uint8_t { Effects = 0, Music = 1 };

struct VoiceRequest {
  std::shared_ptr<const AudioBuffer> clip;
  float volume = 1.0f;
  bool loop = false;
  enum class When : uint8_t { AtOnce, AfterDelay, AtClockFrame } when = When::AtOnce;
  int64_t frames = 0;                           // the delay, or the clock frame, in mixer frames
  int64_t offsetFrames = 0;                     // where in the clip to begin
  std::shared_ptr<const StreamedSound> stream;  // instead of `clip`: decoded while it plays
  AudioGroup group = AudioGroup::Effects;
};

class AudioSystem {
 public:
  static constexpr int kSampleRate = 48000;

  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The process-wide instance (made on first use, virtual clock until a device is attached).
  static AudioSystem& Current();
  // Throws the current instance away (closing its device) and starts a fresh one; for tests and shutdown.
  static void ResetCurrent();

  int SampleRate() const { return kSampleRate; }

  // ---- main thread ----
  VoiceId Start(VoiceRequest request);
  void SetVolume(VoiceId id, float volume);
  // The listener's settings, over every voice's own volume: a volume per group (0..1) and a mute
  // for all sound. Voices already playing follow at once (with the mixer's short ramp).
  void SetGroupVolume(AudioGroup group, float volume);
  float GroupVolume(AudioGroup group) const { return groupVolume_[static_cast<int>(group)]; }
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }
  void SetLoop(VoiceId id, bool loop);
  void Pause(VoiceId id);
  void Resume(VoiceId id);
  void Stop(VoiceId id);

  // As of the last submission. A voice started since then reads Scheduled at position 0.
  VoiceStatus Status(VoiceId id) const;
  // The audio clock in mixer frames / seconds as of the last submission.
  int64_t ClockFrames() const { return clockFrames_; }
  double DspTime() const { return static_cast<double>(clockFrames_) / kSampleRate; }

  // Hands this frame's requests to the mixer. Without a device, first advances the virtual clock by
  // `unscaledDeltaSeconds` (fractions of a frame carry over to the next call).
  void Submit(double unscaledDeltaSeconds);

  // Tries to open the default output device; false (with one warning in the log) if there is none,
  // in which case the virtual clock keeps running.
  bool AttachDevice();
  // The same on a thread of its own, so that a slow sound system (one that takes its time to
  // answer, or to say that there is no card) holds up no frame: the virtual clock runs until the
  // first Submit after the device is open, which hands the clock over to it.
  // False when a device is already there or on its way (this call then opens nothing).
  bool AttachDeviceInBackground();
  // True once the device has taken over (never while it is still being opened).
  bool HasDevice() const { return device_ != nullptr; }
  void DetachDevice();
  // Holds the device's output (and with it the clock and every voice where it is) while the game
  // is not on screen; false lets it go on. Without a device the clock only moves with Submit anyway.
  void SetOutputPaused(bool paused);
  bool OutputPaused() const { return outputPaused_; }

  // Receives what the virtual clock renders (interleaved stereo at kSampleRate). Without a sink the
  // virtual clock only advances the voices and mixes nothing, which keeps headless runs fast.
  using CaptureSink = std::function<void(const float* samples, int frames)>;
  void SetCaptureSink(CaptureSink sink);

  // ---- device thread ----
  void RenderForDevice(float* out, int frames);

 private:
  struct Command {
    enum class Kind : uint8_t { Start, Volume, Loop, Pause, Resume, Stop } kind;
    VoiceId id;
    float value = 0;
    VoiceRequest request;
    std::shared_ptr<AudioStreamReader> reader;  // opened on the main thread, not the audio thread
  };

  void ApplyCommands();  // under mutex_
  float Scaled(AudioGroup group, float volume) const { return muted_ ? 0.0f : volume * GroupVolume(group); }
  void RescaleVoices();

  struct VoiceLevel {
    AudioGroup group;
    float volume;  // the voice's own, before the settings
  };
  std::map<VoiceId, VoiceLevel> voiceLevels_;  // main thread only; voices that may still sound
  float groupVolume_[2] = {1.0f, 1.0f};
  bool muted_ = false;

  std::vector<Command> pending_;       // main thread only
  std::vector<VoiceStatus> snapshot_;  // main thread only, sorted by id
  VoiceId nextId_ = 1;
  VoiceId lastSubmittedId_ = 0;
  int64_t clockFrames_ = 0;
  double virtualCarry_ = 0;
  std::atomic<bool> outputPaused_{false};  // read by tests while the main thread sleeps
  CaptureSink capture_;
  std::vector<float> captureBuffer_;

  mutable std::mutex mutex_;  // guards mixer_ between main thread and device thread
  Mixer mixer_;
  std::unique_ptr<AudioOutputDevice> device_;
  std::future<std::unique_ptr<AudioOutputDevice>> opening_;  // AttachDeviceInBackground's, main thread only
  void TakeOpenedDevice(bool wait);
};

// An output device that pulls mixed audio from a render callback on its own thread.
class AudioOutputDevice {
 public:
  virtual ~AudioOutputDevice() = default;
  // A paused device calls back no more until it is resumed.
  virtual void SetPaused(bool /*paused*/) {}
};

}  // namespace puddle
