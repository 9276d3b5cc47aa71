#pragma once
// Plays clips on its scene object: one main clip (play, pause and resume, stop, delayed or at a time
// of the audio clock, looping) plus any number of overlapping one-shots. Everything it reports
// (IsPlaying, Time) is the state as of this frame's audio submission, updated once per frame, so a
// 0.8 s clip reads playing for 0.8 s of game time in headless runs.
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"

namespace puddle {

class AudioSource : public Component {
 public:
  Ref<AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;
  bool playOnAwake = true;
  // Which of the listener's volume settings the source follows (set before it plays).
  AudioGroup group = AudioGroup::Effects;

  Ref<AudioClip> Clip() const { return clip; }
  // A different clip stops the main clip's playback (one-shots go on).
  void SetClip(Ref<AudioClip> value);
  bool Loop() const { return loop; }
  void SetLoop(bool value);
  float Volume() const { return volume; }
  // Clamped to [0, 1]; applies to what is playing, gliding over a few milliseconds.
  void SetVolume(float value);
  bool PlayOnAwake() const { return playOnAwake; }
  void SetPlayOnAwake(bool value) { playOnAwake = value; }

  // Plays the clip from its start; on a paused source, resumes where it was paused instead.
  void Play();
  void PlayDelayed(float delaySeconds);
  // Starts at `dspTime` seconds of the audio clock (AudioSettings::DspTime); a past time starts at once.
  void PlayScheduled(double dspTime);
  void Pause();
  void UnPause();
  // Stops the clip and every one-shot.
  void Stop();
  // Plays `oneShotClip` once at volume × volumeScale, overlapping whatever else plays.
  void PlayOneShot(Ref<AudioClip> oneShotClip, float volumeScale = 1.0f);

  // Something of this source is playing or waiting to start, and the source is not paused.
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  // Seconds into the main clip.
  float Time() const;
  // Moves the main clip to `seconds` (clamped into the clip): at once when it plays or is paused,
  // otherwise where the next Play starts.
  void SetTime(float seconds);

  static void Bind(Binder<AudioSource>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    VoiceId id;
    float scale;
  };
  enum class StartAt { Now, Delayed, Scheduled };
  void StartMain(StartAt when, double value);
  void StopMain();
  void Prune() const;

  VoiceId main_ = 0;
  int64_t startOffsetFrames_ = 0;  // for the next start of the main clip
  mutable std::vector<OneShot> oneShots_;
  bool paused_ = false;
};

}  // namespace puddle
