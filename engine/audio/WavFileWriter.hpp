#pragma once
// Streams interleaved float frames into a WAV file (32-bit float), patching the sizes on Close.
// Used to hear what a headless run produced.
#include <cstdint>
#include <fstream>
#include <string>

namespace puddle {

class WavFileWriter {
 public:
  // Throws puddle::Exception when the file cannot be created.
  WavFileWriter(const std::string& path, int sampleRate, int channels);
  ~WavFileWriter();
  void Write(const float* samples, int frames);
  void Close();

 private:
  std::ofstream out_;
  std::string path_;
  int channels_;
  uint64_t dataBytes_ = 0;
};

}  // namespace puddle
