#pragma once
// Music kept compressed in memory and decoded while it plays, a block at a time, instead of whole
// minutes of PCM: the bytes of an Ogg Vorbis file, shared by every voice that plays them, and a
// reader per voice that the mixer asks for the next frames. Only Vorbis at the mixer's rate is
// streamed (AudioClip decides which clips are); everything else is decoded whole when it loads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace puddle {

class AudioStreamReader;

class StreamedSound : public std::enable_shared_from_this<StreamedSound> {
 public:
  // Opens the bytes once to check them. Throws AudioDecodeException for data that is not a mono or
  // stereo Vorbis stream of known length.
  static std::shared_ptr<const StreamedSound> FromOggVorbis(std::vector<std::byte> bytes, std::string_view name);

  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  int64_t Frames() const { return frames_; }
  size_t EncodedBytes() const { return bytes_.size(); }
  const std::string& Name() const { return name_; }

  // A reader at the start of the sound; keeps the sound alive. Thread-safe: the bytes are only read.
  std::unique_ptr<AudioStreamReader> OpenReader() const;

  struct Private;
  StreamedSound(Private);

 private:
  friend class AudioStreamReader;
  std::vector<std::byte> bytes_;
  std::string name_;
  int channels_ = 0;
  int sampleRate_ = 0;
  int64_t frames_ = 0;
};

// Decodes one voice's way through a StreamedSound. Not thread-safe; the mixer owns it.
class AudioStreamReader {
 public:
  ~AudioStreamReader();
  AudioStreamReader(const AudioStreamReader&) = delete;
  AudioStreamReader& operator=(const AudioStreamReader&) = delete;

  // Fills `out` with the next min(frames, Frames() - Position()) frames (interleaved float) and
  // returns that count. Data that cannot be decoded reads as silence, so the position always
  // advances by what was asked.
  int Read(float* out, int frames);
  // Moves to `frame` (clamped into the sound), sample-exact.
  void Seek(int64_t frame);
  int64_t Position() const { return position_; }
  const StreamedSound& Sound() const { return *sound_; }

 private:
  friend class StreamedSound;
  struct Decoder;
  explicit AudioStreamReader(std::shared_ptr<const StreamedSound> sound);

  std::shared_ptr<const StreamedSound> sound_;
  std::unique_ptr<Decoder> decoder_;
  int64_t position_ = 0;
  bool broken_ = false;  // the data failed once: the rest reads as silence
};

}  // namespace puddle
