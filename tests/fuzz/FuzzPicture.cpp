// Pictures (PNG through libpng, the other formats through stb), as banner pictures arrive.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Exception.hpp"
#include "engine/render/Bitmap.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    puddle::Bitmap bitmap = puddle::DecodeBitmap(std::span<const uint8_t>(data, size), "fuzz");
    (void)bitmap;
  } catch (const puddle::Exception&) {
  }
  return 0;
}
