// Sound files (WAV, Ogg Vorbis, MP3), told apart by their bytes as downloads are.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/AudioDecoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
  for (bool compact : {false, true}) {
    try {
      puddle::AudioBuffer buffer = puddle::AudioDecoder::Decode(bytes, "fuzz", compact);
      (void)buffer;
    } catch (const puddle::AudioDecodeException&) {
    }
  }
  return 0;
}
