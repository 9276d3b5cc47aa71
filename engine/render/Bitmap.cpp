#include "engine/render/Bitmap.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace puddle {

Bitmap::Bitmap(int w, int h, uint32_t fill) : width(w), height(h) {
  if (w < 0 || h < 0) throw ArgumentOutOfRangeException("size", "An image cannot have a negative size.");
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), fill);
}

Bitmap DecodeBitmap(std::span<const uint8_t> bytes, const std::string& name) {
  if (bytes.empty()) throw ImageException("Picture '" + name + "' is empty.");
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    throw ImageException("Picture '" + name + "' is too large.");
  int w = 0, h = 0, channels = 0;
  const int length = static_cast<int>(bytes.size());
  // Check the header first: a picture of absurd size would otherwise allocate gigabytes.
  if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels))
    throw ImageException("Picture '" + name + "' does not decode: " + stbi_failure_reason() + ".");
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || static_cast<int64_t>(w) * h > 64 * 1024 * 1024)
    throw ImageException("Picture '" + name + "' has an unsupported size " + std::to_string(w) + "x" +
                         std::to_string(h) + ".");
  unsigned char* data = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
  if (data == nullptr) throw ImageException("Picture '" + name + "' does not decode: " + stbi_failure_reason() + ".");
  Bitmap image(w, h);
  std::memcpy(image.pixels.data(), data, image.pixels.size() * 4);
  stbi_image_free(data);
  return image;
}

Bitmap LoadBitmapFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ImageException("Picture file '" + path + "' cannot be opened.");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeBitmap(bytes, path);
}

std::vector<uint8_t> EncodePng(const Bitmap& image) {
  if (image.Empty()) throw ArgumentException("Cannot encode an empty image as PNG.");
  std::vector<uint8_t> out;
  auto sink = [](void* context, void* data, int size) {
    auto* buffer = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    buffer->insert(buffer->end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4))
    throw ImageException("PNG encoding failed.");
  return out;
}

void WritePngFile(const std::string& path, const Bitmap& image) {
  std::vector<uint8_t> bytes = EncodePng(image);
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw ImageException("Cannot write image file '" + path + "'.");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      throw ImageException("Cannot write image file '" + path + "'.");
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    throw ImageException("Cannot write image file '" + path + "': " + ec.message() + ".");
  }
}

}  // namespace puddle
