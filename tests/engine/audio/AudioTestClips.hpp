/*
 * Builds audio test input in memory, reads files as bytes, and measures audio that comes back.
 * MakeWav encodes interleaved floats into a data block and writes a format block, then joins both
 * behind headers, because each header states the size of what follows it. The other makers produce
 * plain float samples or wrap them in a shared AudioBuffer, and the measuring helpers walk one
 * channel of such a buffer with its channel count as the stride. No function keeps state between
 * calls.
 */
#pragma once
// Small sounds made in code for the audio tests: WAV files byte by byte and PCM buffers.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBuffer.hpp"

namespace puddle::testclips {

// A new value needs a case in BitsOf, which otherwise falls through to 16, and one in MakeWav,
// which otherwise writes no data for it.
enum class WavEncoding { Pcm8, Pcm16, Pcm24, Pcm32, Float32, Float64 };

struct WavSpec {
  WavEncoding encoding = WavEncoding::Pcm16;
  int channels = 1;
  int rate = 48000;
  // Chooses the 40-byte format block with a sub-format over the plain 16-byte one; the sample data
  // stays the same.
  bool extensible = false;
};

// Writes the low byte first, as RIFF requires, and drops bits above the sixteenth: 0x1234 becomes
// 34 12.
inline void PutU16(std::vector<std::byte>& out, uint32_t v) {
  out.push_back(std::byte(v & 0xFF));
  out.push_back(std::byte((v >> 8) & 0xFF));
}
inline void PutU32(std::vector<std::byte>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}
inline void PutTag(std::vector<std::byte>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(std::byte(tag[i]));
}

inline int BitsOf(WavEncoding e) {
  switch (e) {
    case WavEncoding::Pcm8: return 8;
    case WavEncoding::Pcm16: return 16;
    case WavEncoding::Pcm24: return 24;
    case WavEncoding::Pcm32:
    case WavEncoding::Float32: return 32;
    case WavEncoding::Float64: return 64;
  }
  return 16;
}

// `samples` are interleaved values in [-1, 1].
inline std::vector<std::byte> MakeWav(const WavSpec& spec, const std::vector<float>& samples) {
  const int bits = BitsOf(spec.encoding);
  const bool isFloat = spec.encoding == WavEncoding::Float32 || spec.encoding == WavEncoding::Float64;
  std::vector<std::byte> data;
  for (float s : samples) {
    switch (spec.encoding) {
      // 8-bit WAV is unsigned around 128, so -1, 0 and 1 become 1, 128 and 255.
      case WavEncoding::Pcm8: data.push_back(std::byte(static_cast<uint8_t>(std::lround(s * 127.0f) + 128))); break;
      case WavEncoding::Pcm16: PutU16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f)))); break;
      case WavEncoding::Pcm24: {
        auto v = static_cast<uint32_t>(static_cast<int32_t>(std::lround(s * 8388607.0f)));
        for (int i = 0; i < 3; ++i) data.push_back(std::byte((v >> (8 * i)) & 0xFF));
        break;
      }
      // The double constant matters: as a float, 2147483647 rounds up to 2147483648, and a sample
      // of 1 would overflow int32_t.
      case WavEncoding::Pcm32: PutU32(data, static_cast<uint32_t>(static_cast<int32_t>(std::llround(s * 2147483647.0)))); break;
      case WavEncoding::Float32: {
        uint32_t u;
        std::memcpy(&u, &s, 4);
        PutU32(data, u);
        break;
      }
      case WavEncoding::Float64: {
        double d = s;
        uint64_t u;
        std::memcpy(&u, &d, 8);
        PutU32(data, static_cast<uint32_t>(u));
        PutU32(data, static_cast<uint32_t>(u >> 32));
        break;
      }
    }
  }
  std::vector<std::byte> fmt;
  // Bytes in one frame over all channels, so stereo Pcm24 gives 2 * 24 / 8 = 6.
  const uint32_t blockAlign = static_cast<uint32_t>(spec.channels * bits / 8);
  PutU16(fmt, spec.extensible ? 0xFFFE : (isFloat ? 3 : 1));
  PutU16(fmt, static_cast<uint32_t>(spec.channels));
  PutU32(fmt, static_cast<uint32_t>(spec.rate));
  PutU32(fmt, static_cast<uint32_t>(spec.rate) * blockAlign);
  PutU16(fmt, blockAlign);
  PutU16(fmt, static_cast<uint32_t>(bits));
  if (spec.extensible) {
    // Bytes still to come in this block: 2 valid bits + 4 mask + 16 sub-format.
    PutU16(fmt, 22);
    PutU16(fmt, static_cast<uint32_t>(bits));
    PutU32(fmt, 0);                // channel mask
    PutU16(fmt, isFloat ? 3 : 1);  // sub-format GUID, first two bytes carry the format
    for (int i = 0; i < 14; ++i) fmt.push_back(std::byte(0));
  }
  std::vector<std::byte> out;
  PutTag(out, "RIFF");
  // Counts everything after this field: with 100 mono Pcm16 samples in the plain format it is 4 +
  // 8 + 16 + 8 + 200 = 236, in a file of 244 bytes.
  PutU32(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, static_cast<uint32_t>(fmt.size()));
  out.insert(out.end(), fmt.begin(), fmt.end());
  PutTag(out, "data");
  PutU32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

inline std::vector<float> Sine(double hz, double seconds, int rate, float amplitude = 0.5f) {
  std::vector<float> s(static_cast<size_t>(std::lround(seconds * rate)));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / rate));
  return s;
}

inline std::shared_ptr<const AudioBuffer> Buffer(std::vector<float> samples, int channels = 1, int rate = 48000) {
  auto b = std::make_shared<AudioBuffer>();
  b->channels = channels;
  b->sampleRate = rate;
  b->samples = std::move(samples);
  return b;
}

inline std::shared_ptr<const AudioBuffer> Constant(float value, int64_t frames, int rate = 48000) {
  return Buffer(std::vector<float>(static_cast<size_t>(frames), value), 1, rate);
}

// A path that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<std::byte> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::byte> out(chars.size());
  std::memcpy(out.data(), chars.data(), chars.size());
  return out;
}

// Crossings from negative to non-negative on one channel: a frequency estimate.
inline int RisingZeroCrossings(const AudioBuffer& b, int channel, int64_t from = 0, int64_t to = -1) {
  int n = 0;
  if (to < 0) to = b.Frames();
  // Starts at frame 1 at the earliest, because each frame is compared with the one before; -0.1,
  // 0, 0.2 counts once, since zero is already non-negative.
  for (int64_t f = std::max<int64_t>(from, 1); f < to; ++f)
    if (b.samples[(f - 1) * b.channels + channel] < 0 && b.samples[f * b.channels + channel] >= 0) ++n;
  return n;
}

inline float Peak(const AudioBuffer& b, int channel) {
  float p = 0;
  for (int64_t f = 0; f < b.Frames(); ++f) p = std::max(p, std::fabs(b.samples[f * b.channels + channel]));
  return p;
}

}  // namespace puddle::testclips
