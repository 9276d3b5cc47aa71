/*
 * Writes interleaved float samples to a WAV file as they arrive. The constructor lays down a
 * 44-byte header with both size fields at zero, Write appends samples and counts their bytes, and
 * Close goes back to fill in the sizes. After Close, further writes are ignored and the
 * destructor's own Close does nothing.
 */
#include "engine/audio/WavFileWriter.hpp"

#include <cstring>

#include "engine/core/Exception.hpp"

namespace puddle {

namespace {
void PutU32(std::ofstream& o, uint32_t v) {
  char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
  o.write(b, 4);
}
void PutU16(std::ofstream& o, uint16_t v) {
  char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
  o.write(b, 2);
}
}  // namespace

WavFileWriter::WavFileWriter(const std::string& path, int sampleRate, int channels)
    : out_(path, std::ios::binary | std::ios::trunc), path_(path), channels_(channels) {
  if (!out_) throw Exception("Cannot write the audio capture '" + path + "'.");
  out_.write("RIFF", 4);
  PutU32(out_, 0);
  out_.write("WAVEfmt ", 8);
  PutU32(out_, 16);
  PutU16(out_, 3);  // IEEE float
  PutU16(out_, static_cast<uint16_t>(channels));
  PutU32(out_, static_cast<uint32_t>(sampleRate));
  // Bytes per second: 48000 Hz stereo gives 48000 * 2 * 4 = 384000.
  PutU32(out_, static_cast<uint32_t>(sampleRate * channels * 4));
  PutU16(out_, static_cast<uint16_t>(channels * 4));
  PutU16(out_, 32);
  out_.write("data", 4);
  PutU32(out_, 0);
}

WavFileWriter::~WavFileWriter() { Close(); }

void WavFileWriter::Write(const float* samples, int frames) {
  if (!out_.is_open() || frames <= 0) return;
  size_t bytes = static_cast<size_t>(frames) * static_cast<size_t>(channels_) * sizeof(float);
  // A WAV file cannot say more than 4 GB; stop there rather than write a file no one can read.
  if (dataBytes_ + bytes > 0xFFFFFFF0u) return;
  out_.write(reinterpret_cast<const char*>(samples), static_cast<std::streamsize>(bytes));
  dataBytes_ += bytes;
}

void WavFileWriter::Close() {
  if (!out_.is_open()) return;
  out_.seekp(4);
  // The RIFF size leaves out its own first 8 bytes, so 36 of the 44 header bytes count: 800 data
  // bytes give 836.
  PutU32(out_, static_cast<uint32_t>(36 + dataBytes_));
  out_.seekp(40);
  PutU32(out_, static_cast<uint32_t>(dataBytes_));
  out_.close();
}

}  // namespace puddle
