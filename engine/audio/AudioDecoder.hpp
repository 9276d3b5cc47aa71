#pragma once
// Turns the bytes of a WAV, Ogg Vorbis or MPEG audio (MP3) file into PCM. The format is told by the
// bytes themselves, not by a file name, so clips that arrive over the network decode the same way.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioBuffer.hpp"
#include "engine/audio/AudioErrors.hpp"

namespace puddle {

enum class AudioFormat { Unknown, Wav, OggVorbis, Mpeg };

class AudioDecoder {
 public:
  // Longer sounds are refused: the game's longest music is about a minute, and a runaway file or
  // download must not fill the memory with PCM (10 minutes of stereo float at 48 kHz is 230 MB).
  static constexpr double kMaxSeconds = 600.0;

  // Recognises the container from its first bytes.
  static AudioFormat Detect(std::span<const std::byte> bytes);

  // Decodes the whole sound. `sourceName` (a path or an address) appears in error messages.
  // Throws AudioDecodeException for unknown, damaged or empty data; never returns an empty buffer.
  // With `allowCompact`, 16-bit mono/stereo WAV comes back compacted (no float pass at all).
  static AudioBuffer Decode(std::span<const std::byte> bytes, std::string_view sourceName, bool allowCompact = false);

  // The individual decoders (Decode picks one of these).
  static AudioBuffer DecodeWav(std::span<const std::byte> bytes, std::string_view sourceName, bool allowCompact = false);
  static AudioBuffer DecodeOggVorbis(std::span<const std::byte> bytes, std::string_view sourceName);
  static AudioBuffer DecodeMpeg(std::span<const std::byte> bytes, std::string_view sourceName);
};

// Folds more than two interleaved channels to stereo (odd channels left, even right, averaged).
void FoldToStereo(AudioBuffer& buffer, int sourceChannels);

}  // namespace puddle
