// Sound files (WAV, Ogg Vorbis, MP3), told apart by their bytes as downloads are; Ogg Vorbis also
// as streamed music, read block by block with a seek, as the mixer reads it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioStream.hpp"

namespace {

void ReadAsStream(std::span<const std::byte> bytes) {
  std::shared_ptr<const puddle::StreamedSound> sound;
  try {
    sound = puddle::StreamedSound::FromOggVorbis(std::vector<std::byte>(bytes.begin(), bytes.end()), "fuzz");
  } catch (const puddle::AudioDecodeException&) {
    return;
  }
  auto reader = sound->OpenReader();
  std::vector<float> block(2 * 1024);
  // A few seconds at most: a tiny file may claim hours.
  for (int i = 0; i < 200 && reader->Position() < sound->Frames(); ++i) reader->Read(block.data(), 1024);
  reader->Seek(sound->Frames() / 2);
  reader->Read(block.data(), 1024);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
  for (bool compact : {false, true}) {
    try {
      puddle::AudioBuffer buffer = puddle::AudioDecoder::Decode(bytes, "fuzz", compact);
      (void)buffer;
    } catch (const puddle::AudioDecodeException&) {
    }
  }
  if (puddle::AudioDecoder::Detect(bytes) == puddle::AudioFormat::OggVorbis) ReadAsStream(bytes);
  return 0;
}
