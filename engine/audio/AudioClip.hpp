#pragma once
// A sound the game can play: decoded once, resampled to the mixer's rate, shared by every voice
// that plays it (a voice keeps its PCM alive even if the clip is unloaded mid-sound). Long Ogg
// Vorbis sounds at the mixer's rate (music) are not decoded but streamed: the clip keeps their
// compressed bytes and every voice decodes as it plays.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioBuffer.hpp"
#include "engine/audio/AudioStream.hpp"
#include "engine/content/Asset.hpp"

namespace puddle {

// What loading makes of a sound's bytes: PCM to play, or a stream (then `pcm` is empty).
struct PlayableSound {
  AudioBuffer pcm;
  std::shared_ptr<const StreamedSound> stream;
};

class AudioClip : public Asset {
 public:
  // Ogg Vorbis at the mixer's rate and at least this long is streamed.
  static constexpr double kStreamFromSeconds = 10.0;

  // Decodes WAV, Ogg Vorbis or MP3 bytes (a file's or a download's). `name` appears in errors and
  // becomes the clip's address. Throws AudioDecodeException for data that is not a sound.
  static std::unique_ptr<AudioClip> FromBytes(std::span<const std::byte> bytes, const std::string& name);
  // Wraps decoded PCM (any rate; mono or stereo).
  static std::unique_ptr<AudioClip> FromBuffer(AudioBuffer decoded, const std::string& name);

  // The two halves of FromBytes, for loaders that decode on a worker thread: PrepareForPlaying is
  // thread-safe and does all the work (decode, resample, compact, or check a stream); FromPlayable
  // only wraps.
  static PlayableSound PrepareForPlaying(std::span<const std::byte> bytes, const std::string& name);
  static std::unique_ptr<AudioClip> FromPlayable(PlayableSound playable, const std::string& name);

  // A clip made ready only when first played or asked about, or earlier on a worker thread when
  // an asynchronous load names it (PrepareReload). `prepare` does the work of PrepareForPlaying
  // and must be as thread-safe. A sound that then fails to decode is logged once and stays silent.
  static std::unique_ptr<AudioClip> Deferred(std::function<PlayableSound()> prepare, const std::string& name);

  // Seconds.
  float Length() const { return Ready().length_; }
  int Channels() const { return Ready().channels_; }
  // The rate the sound was made at, and its length in frames at that rate.
  int Frequency() const { return Ready().frequency_; }
  int64_t Samples() const { return Ready().samples_; }

  // PCM at the mixer's rate, compacted to 16-bit; null for a streamed clip.
  const std::shared_ptr<const AudioBuffer>& Pcm() const { return Ready().pcm_; }
  // The stream of a streamed clip; null for a decoded one.
  const std::shared_ptr<const StreamedSound>& Stream() const { return Ready().stream_; }
  // Frames at the mixer's rate, whichever the form.
  int64_t PlayFrames() const;
  // False while a deferred clip waits for its first use.
  bool IsReady() const { return !pending_; }

  ReloadJob PrepareReload() override;

 private:
  static AudioBuffer MakePlayable(AudioBuffer decoded, const std::string& name);
  // Takes what loading made; throws AudioDecodeException for a sound with nothing to play.
  void Install(PlayableSound playable, const std::string& name) const;
  // Ends a deferred clip's wait with what was made, or logs why nothing was.
  void Settle(PlayableSound playable, std::string error) const;
  // The clip with its sound in place (a deferred one is made ready here, on first use).
  const AudioClip& Ready() const;

  // Filled in once, when the clip is made or, for a deferred one, when first used.
  mutable std::function<PlayableSound()> pending_;
  mutable std::shared_ptr<const AudioBuffer> pcm_;
  mutable std::shared_ptr<const StreamedSound> stream_;
  mutable float length_ = 0;
  mutable int channels_ = 0;
  mutable int frequency_ = 0;
  mutable int64_t samples_ = 0;
};

}  // namespace puddle
