#pragma once
// A decoded picture in memory: 8-bit RGBA, straight alpha, first row at the top.
// Reading and writing PNG files goes through here so that every bad file becomes a clear error.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Exception.hpp"

namespace puddle {

// A picture file that is missing, damaged or not a picture at all.
class ImageException : public ContentException {
 public:
  using ContentException::ContentException;
};

struct Bitmap {
  int width = 0;
  int height = 0;
  // width * height pixels, bytes R, G, B, A in memory (0xAABBGGRR read as a little-endian word).
  std::vector<uint32_t> pixels;

  Bitmap() = default;
  Bitmap(int w, int h, uint32_t fill = 0);

  bool Empty() const { return width <= 0 || height <= 0; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Pixel helpers for the R, G, B, A byte order.
constexpr uint32_t PackRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}
constexpr uint8_t PixelR(uint32_t p) { return p & 0xff; }
constexpr uint8_t PixelG(uint32_t p) { return (p >> 8) & 0xff; }
constexpr uint8_t PixelB(uint32_t p) { return (p >> 16) & 0xff; }
constexpr uint8_t PixelA(uint32_t p) { return p >> 24; }

// Decodes PNG (or any format the decoder knows) from memory. `name` only goes into error messages.
Bitmap DecodeBitmap(std::span<const uint8_t> bytes, const std::string& name);

Bitmap LoadBitmapFile(const std::string& path);

std::vector<uint8_t> EncodePng(const Bitmap& image);
// Writes through a temporary file and a rename, so a failed write never leaves half a PNG behind.
void WritePngFile(const std::string& path, const Bitmap& image);
// The same for a picture made one row at a time (top row first; `row` fills `width` pixels in
// the Bitmap byte order), so that a screen-sized picture is never held a second time.
void WritePngFile(const std::string& path, int width, int height, const std::function<void(int y, uint32_t* out)>& row);

}  // namespace puddle
