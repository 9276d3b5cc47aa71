#pragma once
// A sound the game can play: decoded once, resampled to the mixer's rate, shared by every voice
// that plays it (a voice keeps its PCM alive even if the clip is unloaded mid-sound). Long Ogg
// Vorbis sounds at the mixer's rate (music) are not decoded but streamed: the clip keeps their
// compressed bytes and every voice decodes as it plays.
#include <cstddef>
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

  // Seconds.
  float Length() const { return length_; }
  int Channels() const { return channels_; }
  // The rate the sound was made at, and its length in frames at that rate.
  int Frequency() const { return frequency_; }
  int64_t Samples() const { return samples_; }

  // PCM at the mixer's rate, compacted to 16-bit; null for a streamed clip.
  const std::shared_ptr<const AudioBuffer>& Pcm() const { return pcm_; }
  // The stream of a streamed clip; null for a decoded one.
  const std::shared_ptr<const StreamedSound>& Stream() const { return stream_; }
  // Frames at the mixer's rate, whichever the form.
  int64_t PlayFrames() const;

 private:
  static AudioBuffer MakePlayable(AudioBuffer decoded, const std::string& name);

  std::shared_ptr<const AudioBuffer> pcm_;
  std::shared_ptr<const StreamedSound> stream_;
  float length_ = 0;
  int channels_ = 0;
  int frequency_ = 0;
  int64_t samples_ = 0;
};

}  // namespace puddle
