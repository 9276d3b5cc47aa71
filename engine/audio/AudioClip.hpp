#pragma once
// A sound the game can play: decoded once, resampled to the mixer's rate, shared by every voice
// that plays it (a voice keeps its PCM alive even if the clip is unloaded mid-sound).
#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioBuffer.hpp"
#include "engine/content/Asset.hpp"

namespace puddle {

class AudioClip : public Asset {
 public:
  // Decodes WAV, Ogg Vorbis or MP3 bytes (a file's or a download's). `name` appears in errors and
  // becomes the clip's address. Throws AudioDecodeException for data that is not a sound.
  static std::unique_ptr<AudioClip> FromBytes(std::span<const std::byte> bytes, const std::string& name);
  // Wraps decoded PCM (any rate; mono or stereo).
  static std::unique_ptr<AudioClip> FromBuffer(AudioBuffer decoded, const std::string& name);

  // The two halves of FromBytes, for loaders that decode on a worker thread: DecodeForPlaying is
  // thread-safe and does all the work (decode, resample, compact); FromPlayable only wraps.
  static AudioBuffer DecodeForPlaying(std::span<const std::byte> bytes, const std::string& name);
  static std::unique_ptr<AudioClip> FromPlayable(AudioBuffer playable, const std::string& name);

  // Seconds.
  float Length() const { return length_; }
  int Channels() const { return channels_; }
  // The rate the sound was made at, and its length in frames at that rate.
  int Frequency() const { return frequency_; }
  int64_t Samples() const { return samples_; }

  // PCM at the mixer's rate, compacted to 16-bit.
  const std::shared_ptr<const AudioBuffer>& Pcm() const { return pcm_; }

 private:
  static AudioBuffer MakePlayable(AudioBuffer decoded, const std::string& name);

  std::shared_ptr<const AudioBuffer> pcm_;
  float length_ = 0;
  int channels_ = 0;
  int frequency_ = 0;
  int64_t samples_ = 0;
};

}  // namespace puddle
