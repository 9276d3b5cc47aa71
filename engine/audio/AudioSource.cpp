/*
 * Plays one main sound and any number of overlapping one-shots by holding voice ids of the audio
 * system. Play, PlayDelayed, PlayScheduled and a seek during playback all start the main voice
 * through StartMain, which replaces the previous one. Volume and pause changes are passed on to
 * the main voice and the one-shots alike, while paused_ remembers the pause for voices started
 * later. Finished one-shots are dropped lazily, when another starts or IsPlaying has to look at
 * them.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioFrameHook.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/TypeRegistry.hpp"

namespace puddle {

namespace {
// Id 0 means no voice was started, so the audio system is not asked about it.
bool Alive(VoiceId id) { return id != 0 && AudioSystem::Current().Status(id).phase != VoicePhase::Finished; }
}  // namespace

void AudioSource::SetClip(Ref<AudioClip> value) {
  // Setting the same clip again must not cut off its sound. A different clip stops the main voice
  // without starting a new one; one-shots play on.
  if (clip == value) return;
  clip = value;
  StopMain();
}

void AudioSource::SetLoop(bool value) {
  loop = value;
  if (main_) AudioSystem::Current().SetLoop(main_, value);
}

void AudioSource::SetVolume(float value) {
  volume = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
  AudioSystem& audio = AudioSystem::Current();
  if (main_) audio.SetVolume(main_, volume);
  // Each one-shot keeps its own scale: volume 0.5 with scale 0.4 plays at 0.2.
  for (const OneShot& s : oneShots_) audio.SetVolume(s.id, volume * s.scale);
}

void AudioSource::StartMain(StartAt when, double value) {
  AttachAudioToEngine();
  StopMain();
  AudioClip* c = clip.Get();
  if (!c) return;
  VoiceRequest r;
  r.clip = c->Pcm();
  r.stream = c->Stream();
  r.volume = volume;
  r.group = group;
  r.loop = loop;
  // An offset left by SetTime serves one start only; the next one begins at frame 0 again. Without
  // a clip this is not reached and the offset is kept.
  r.offsetFrames = std::exchange(startOffsetFrames_, 0);
  const double rate = AudioSystem::kSampleRate;
  // NaN or infinite times start at once; huge ones are capped (a year) so the frame count stays exact.
  value = std::isfinite(value) ? std::clamp(value, 0.0, 3.15e7) : 0.0;
  switch (when) {
    case StartAt::Now: break;
    case StartAt::Delayed:
      r.when = VoiceRequest::When::AfterDelay;
      // Counted from the start request, whereas the scheduled case below names an absolute frame
      // of the audio clock.
      r.frames = std::llround(value * rate);
      break;
    case StartAt::Scheduled:
      r.when = VoiceRequest::When::AtClockFrame;
      r.frames = std::llround(value * rate);
      break;
  }
  main_ = AudioSystem::Current().Start(std::move(r));
}

void AudioSource::StopMain() {
  if (main_) AudioSystem::Current().Stop(main_);
  main_ = 0;
}

void AudioSource::Play() {
  // A held main voice continues where it was. If it has finished or never existed, Play starts a
  // new one; without a pause, Play restarts the sound.
  if (paused_ && Alive(main_)) {
    UnPause();
    return;
  }
  if (paused_) UnPause();  // one-shots held by the pause go on too
  StartMain(StartAt::Now, 0);
}

void AudioSource::PlayDelayed(float delaySeconds) {
  if (paused_) UnPause();
  StartMain(StartAt::Delayed, delaySeconds);
}

void AudioSource::PlayScheduled(double dspTime) {
  if (paused_) UnPause();
  StartMain(StartAt::Scheduled, dspTime);
}

void AudioSource::Pause() {
  if (paused_) return;
  paused_ = true;
  AudioSystem& audio = AudioSystem::Current();
  if (main_) audio.Pause(main_);
  for (const OneShot& s : oneShots_) audio.Pause(s.id);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  AudioSystem& audio = AudioSystem::Current();
  if (main_) audio.Resume(main_);
  for (const OneShot& s : oneShots_) audio.Resume(s.id);
}

void AudioSource::Stop() {
  StopMain();
  AudioSystem& audio = AudioSystem::Current();
  for (const OneShot& s : oneShots_) audio.Stop(s.id);
  oneShots_.clear();
  // Otherwise the next IsPlaying would still report a pause that no longer holds anything.
  paused_ = false;
}

void AudioSource::PlayOneShot(Ref<AudioClip> oneShotClip, float volumeScale) {
  AttachAudioToEngine();
  AudioClip* c = oneShotClip.Get();
  if (!c) return;
  // Negative and non-finite scales become silence; scales above 1 are let through.
  float scale = std::max(0.0f, std::isfinite(volumeScale) ? volumeScale : 0.0f);
  VoiceRequest r;
  r.clip = c->Pcm();
  r.stream = c->Stream();
  r.volume = volume * scale;
  r.group = group;
  VoiceId id = AudioSystem::Current().Start(std::move(r));
  // A one-shot started during a pause waits with the others until UnPause.
  if (paused_) AudioSystem::Current().Pause(id);
  Prune();
  oneShots_.push_back({id, scale});
}

// Callable from the const IsPlaying, since it only forgets voices that have already ended.
void AudioSource::Prune() const {
  std::erase_if(oneShots_, [](const OneShot& s) { return !Alive(s.id); });
}

bool AudioSource::IsPlaying() const {
  // A paused source counts as not playing, even though its voices are still alive.
  if (paused_) return false;
  if (Alive(main_)) return true;
  Prune();
  return !oneShots_.empty();
}

float AudioSource::Time() const {
  if (!Alive(main_)) return 0.0f;
  // Voice positions count frames at the mixer's rate, not at the rate the clip was made with.
  return static_cast<float>(static_cast<double>(AudioSystem::Current().Status(main_).position) / AudioSystem::kSampleRate);
}

void AudioSource::SetTime(float seconds) {
  AudioClip* c = clip.Get();
  if (!c) return;
  int64_t frames = c->PlayFrames();
  double s = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
  // Seeking past the end lands on the last frame: a clip of 1000 frames starts at 999 at the
  // latest. This is set before StartMain, which consumes it.
  startOffsetFrames_ = std::min<int64_t>(std::llround(s * AudioSystem::kSampleRate), frames - 1);
  if (!Alive(main_)) return;  // applies to the next Play
  bool wasPaused = paused_;
  StartMain(StartAt::Now, 0);  // the old voice fades out as the new one fades in
  // StartMain starts its voice running and leaves paused_ alone, so the replacement has to be
  // paused here to match.
  if (wasPaused) AudioSystem::Current().Pause(main_);
}

void AudioSource::OnEnable() {
  AttachAudioToEngine();
  // Runs at every enable, not just the first, so a source that was disabled and enabled again
  // starts over.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// Properties go through the setters, so bound values are clamped and reach voices already playing.
void AudioSource::Bind(Binder<AudioSource>& b) {
  b.Property("clip", &AudioSource::Clip, &AudioSource::SetClip);
  b.Property("loop", &AudioSource::Loop, &AudioSource::SetLoop);
  b.Property("volume", &AudioSource::Volume, &AudioSource::SetVolume);
  b.Property("playOnAwake", &AudioSource::PlayOnAwake, &AudioSource::SetPlayOnAwake);
  b.Method("Play", &AudioSource::Play);
  b.Method("Stop", &AudioSource::Stop);
  b.Method("Pause", &AudioSource::Pause);
  b.Method("UnPause", &AudioSource::UnPause);
  b.Method("PlayDelayed", &AudioSource::PlayDelayed);
}

}  // namespace puddle
