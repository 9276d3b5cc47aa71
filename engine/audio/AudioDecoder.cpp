/*
 * Recognises a sound's format from its leading bytes, hands the bytes to the matching decoder and
 * checks the result. Whichever decoder ran, non-finite float samples become silence and a result
 * without frames is refused with an exception. Folding to stereo is a separate helper that
 * rewrites a float buffer in place.
 */
#include "engine/audio/AudioDecoder.hpp"

#include <cmath>
#include <cstring>

namespace puddle {

namespace {

// Data too short to hold the tag gives false, so callers need no length check of their own.
bool StartsWith(std::span<const std::byte> bytes, size_t offset, const char* tag) {
  size_t n = std::strlen(tag);
  if (bytes.size() < offset + n) return false;
  return std::memcmp(bytes.data() + offset, tag, n) == 0;
}

// An MPEG audio frame header: 11 sync bits, a valid version, layer, bitrate and rate index.
bool LooksLikeMpegFrame(std::span<const std::byte> bytes) {
  if (bytes.size() < 4) return false;
  auto b = [&](size_t i) { return static_cast<unsigned>(bytes[i]); };
  // The bytes FF FB 90 pass: the sync bits are set, version is 3, layer 1, bitrate index 9 and
  // rate index 0. The values refused below are the reserved or invalid ones of the header, which
  // keeps random data starting with FF from matching too easily.
  if (b(0) != 0xFF || (b(1) & 0xE0) != 0xE0) return false;
  unsigned version = (b(1) >> 3) & 3, layer = (b(1) >> 1) & 3;
  unsigned bitrate = (b(2) >> 4) & 0xF, rate = (b(2) >> 2) & 3;
  return version != 1 && layer != 0 && bitrate != 0xF && rate != 3;
}

}  // namespace

AudioFormat AudioDecoder::Detect(std::span<const std::byte> bytes) {
  // RIFF is a container for other content too, so the form type at offset 8 must also match.
  if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) return AudioFormat::Wav;
  if (StartsWith(bytes, 0, "OggS")) return AudioFormat::OggVorbis;
  if (StartsWith(bytes, 0, "ID3") || LooksLikeMpegFrame(bytes)) return AudioFormat::Mpeg;
  return AudioFormat::Unknown;
}

AudioBuffer AudioDecoder::Decode(std::span<const std::byte> bytes, std::string_view sourceName, bool allowCompact) {
  AudioBuffer out;
  switch (Detect(bytes)) {
    case AudioFormat::Wav: out = DecodeWav(bytes, sourceName, allowCompact); break;
    case AudioFormat::OggVorbis: out = DecodeOggVorbis(bytes, sourceName); break;
    case AudioFormat::Mpeg: out = DecodeMpeg(bytes, sourceName); break;
    case AudioFormat::Unknown:
      throw AudioDecodeException("Cannot decode sound '" + std::string(sourceName) + "': not a WAV, Ogg Vorbis or MP3 file (" +
                                 std::to_string(bytes.size()) + " bytes).");
  }
  // Float files may carry NaN or infinities; one such sample would poison the whole mix.
  for (float& v : out.samples) {
    if (!std::isfinite(v)) v = 0.0f;
  }
  // Compacted results are counted as well, since Frames() looks at whichever sample form is
  // filled.
  if (out.Frames() == 0) {
    throw AudioDecodeException("Cannot decode sound '" + std::string(sourceName) + "': it holds no audio.");
  }
  return out;
}

void FoldToStereo(AudioBuffer& buffer, int sourceChannels) {
  // Mono and stereo samples stay as they are; only the channel count is recorded.
  if (sourceChannels <= 2) {
    buffer.channels = sourceChannels;
    return;
  }
  size_t frames = buffer.samples.size() / static_cast<size_t>(sourceChannels);
  // With five channels, 0, 2 and 4 go left and 1 and 3 go right, so the sums are divided by 3 and
  // 2. Averaging keeps samples within [-1, 1] in that range.
  int leftCount = (sourceChannels + 1) / 2, rightCount = sourceChannels / 2;
  std::vector<float> stereo(frames * 2);
  for (size_t f = 0; f < frames; ++f) {
    const float* in = &buffer.samples[f * static_cast<size_t>(sourceChannels)];
    float l = 0, r = 0;
    for (int c = 0; c < sourceChannels; ++c) (c % 2 == 0 ? l : r) += in[c];
    stereo[f * 2] = l / static_cast<float>(leftCount);
    stereo[f * 2 + 1] = r / static_cast<float>(rightCount);
  }
  buffer.samples = std::move(stereo);
  buffer.channels = 2;
}

}  // namespace puddle
