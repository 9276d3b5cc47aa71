// RIFF/WAVE reader: integer PCM (8, 16, 24, 32 bit), IEEE float (32, 64 bit), also in the
// extensible header. Every length in the file is checked against the bytes actually present.
#include <cstring>

#include "engine/audio/AudioDecoder.hpp"

namespace puddle {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of p
// matters: bytes 34 12 (hex) give 0x1234.
uint16_t ReadU16(const std::byte* p) {
  return static_cast<uint16_t>(static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8));
}
uint32_t ReadU32(const std::byte* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

[[noreturn]] void FailWav(std::string_view source, const std::string& why) {
  throw AudioDecodeException("Cannot decode WAV sound '" + std::string(source) + "': " + why + ".");
}

// Relies on DecodeWav having checked format and bits: float that is not 32 bits must be 64, and
// the default case below must be 32-bit PCM. Integers are divided by half their range, giving -1
// up to about 1.
float SampleAt(const std::byte* p, uint16_t format, uint16_t bits) {
  if (format == kFormatFloat) {
    if (bits == 32) {
      uint32_t u = ReadU32(p);
      float f;
      std::memcpy(&f, &u, 4);
      return f;
    }
    uint64_t u = static_cast<uint64_t>(ReadU32(p)) | (static_cast<uint64_t>(ReadU32(p + 4)) << 32);
    double d;
    std::memcpy(&d, &u, 8);
    return static_cast<float>(d);
  }
  switch (bits) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
    // becomes about 0.992.
    case 8: return (static_cast<float>(static_cast<unsigned>(p[0])) - 128.0f) / 128.0f;
    case 16: return static_cast<float>(static_cast<int16_t>(ReadU16(p))) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that the shift back down extends the sign:
      // FF FF FF becomes 0xFFFFFF00, then -1.
      int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                       static_cast<uint32_t>(p[2]) << 24) >>
                  8;
      return static_cast<float>(v) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<int32_t>(ReadU32(p))) / 2147483648.0f;
  }
}

}  // namespace

// Walks the chunks first, noting the format and where the samples lie, and validates only
// afterwards, so the two chunks may come in either order. Samples are then converted in one pass,
// or kept as 16-bit integers when allowCompact permits it.
AudioBuffer AudioDecoder::DecodeWav(std::span<const std::byte> bytes, std::string_view source, bool allowCompact) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    FailWav(source, "no RIFF/WAVE header");

  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  const std::byte* data = nullptr;
  size_t dataSize = 0;

  size_t pos = 12;
  // A chunk header takes 8 bytes; fewer left over at the end are ignored.
  while (pos + 8 <= bytes.size()) {
    const std::byte* chunk = bytes.data() + pos;
    uint32_t size = ReadU32(chunk + 4);
    size_t bodyStart = pos + 8;
    size_t available = bytes.size() - bodyStart;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) FailWav(source, "truncated format chunk");
      const std::byte* f = chunk + 8;
      format = ReadU16(f);
      channels = ReadU16(f + 2);
      rate = ReadU32(f + 4);
      blockAlign = ReadU16(f + 12);
      bits = ReadU16(f + 14);
      if (format == kFormatExtensible) {
        // The 40 bytes guarantee that the sub-format at offset 24 can be read. Its first two bytes
        // carry the plain format code, so the checks below treat both header kinds alike.
        if (size < 40) FailWav(source, "truncated extensible format chunk");
        format = ReadU16(f + 24);  // first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Writers that stream sometimes leave the size at 0 or too large; take what is there.
      dataSize = (size == 0 || size > available) ? available : size;
      data = chunk + 8;
    }
    // A chunk running past the end has to be the last one. Stopping here also keeps pos within the
    // bytes, while a data chunk cut short has already been recorded.
    if (size > available) break;
    // For example, a 5-byte body starting at 20 puts the next header at 26, not 25.
    pos = bodyStart + size + (size & 1);  // chunks are padded to even lengths
  }

  if (!haveFormat) FailWav(source, "no format chunk");
  if (!data) FailWav(source, "no data chunk");
  if (format != kFormatPcm && format != kFormatFloat) FailWav(source, "unsupported encoding " + std::to_string(format));
  bool bitsOk = format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : (bits == 32 || bits == 64);
  if (!bitsOk) FailWav(source, "unsupported sample size of " + std::to_string(bits) + " bits");
  if (channels == 0 || channels > 8) FailWav(source, "unsupported channel count " + std::to_string(channels));
  if (rate < 1000 || rate > 384000) FailWav(source, "unsupported sample rate " + std::to_string(rate));
  size_t bytesPerSample = bits / 8u;
  // With bits and channels already checked, this also proves blockAlign is not zero before the
  // division below, and that frames * channels samples fit in dataSize. 16-bit stereo needs 4.
  if (blockAlign != bytesPerSample * channels) FailWav(source, "inconsistent block alignment");

  // Rounds down, dropping an incomplete last frame: 10 bytes at 4 per frame give 2 frames.
  size_t frames = dataSize / blockAlign;
  if (static_cast<double>(frames) > AudioDecoder::kMaxSeconds * rate) FailWav(source, "longer than 10 minutes");
  AudioBuffer out;
  out.sampleRate = static_cast<int>(rate);
  // Fills samples16 and leaves samples empty. Resampler::ToRate throws on such a buffer if it has
  // frames and its rate differs from the target.
  if (allowCompact && format == kFormatPcm && bits == 16 && channels <= 2) {
    out.channels = channels;
    out.samples16.resize(frames * channels);
    for (size_t i = 0; i < out.samples16.size(); ++i) out.samples16[i] = static_cast<int16_t>(ReadU16(data + i * 2));
    return out;
  }
  out.samples.resize(frames * channels);
  for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = SampleAt(data + i * bytesPerSample, format, bits);
  FoldToStereo(out, channels);
  return out;
}

}  // namespace puddle
