#include "engine/render/Bitmap.hpp"

#include <png.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "engine/core/FileBytes.hpp"

namespace puddle {

Bitmap::Bitmap(int w, int h, uint32_t fill) : width(w), height(h) {
  if (w < 0 || h < 0) throw ArgumentOutOfRangeException("size", "An image cannot have a negative size.");
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), fill);
}

namespace {

bool IsPng(std::span<const uint8_t> bytes) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

void CheckSize(int w, int h, const std::string& name) {
  // Checked before decoding: a picture of absurd size would otherwise allocate gigabytes.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || static_cast<int64_t>(w) * h > 64 * 1024 * 1024)
    throw ImageException("Picture '" + name + "' has an unsupported size " + std::to_string(w) + "x" +
                         std::to_string(h) + ".");
}

// PNG through libpng straight into the picture's own pixels: a big atlas is never held twice.
Bitmap DecodePng(std::span<const uint8_t> bytes, const std::string& name) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
    throw ImageException("Picture '" + name + "' does not decode: " + png.message + ".");
  // Frees the decoder on every path (a no-op once finish_read has done so).
  std::unique_ptr<png_image, void (*)(png_image*)> guard(&png, &png_image_free);
  CheckSize(static_cast<int>(png.width), static_cast<int>(png.height), name);
  png.format = PNG_FORMAT_RGBA;
  Bitmap image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
    throw ImageException("Picture '" + name + "' does not decode: " + png.message + ".");
  return image;
}

}  // namespace

Bitmap DecodeBitmap(std::span<const uint8_t> bytes, const std::string& name) {
  if (bytes.empty()) throw ImageException("Picture '" + name + "' is empty.");
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    throw ImageException("Picture '" + name + "' is too large.");
  if (IsPng(bytes)) return DecodePng(bytes, name);
  int w = 0, h = 0, channels = 0;
  const int length = static_cast<int>(bytes.size());
  if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels))
    throw ImageException("Picture '" + name + "' does not decode: " + stbi_failure_reason() + ".");
  CheckSize(w, h, name);
  unsigned char* data = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
  if (data == nullptr) throw ImageException("Picture '" + name + "' does not decode: " + stbi_failure_reason() + ".");
  std::unique_ptr<unsigned char, void (*)(void*)> owned(data, &stbi_image_free);
  Bitmap image;
  image.width = w;
  image.height = h;
  const auto* pixels = reinterpret_cast<const uint32_t*>(owned.get());
  image.pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h));
  return image;
}

Bitmap LoadBitmapFile(const std::string& path) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) throw ImageException("Picture file '" + path + "' cannot be opened.");
  return DecodeBitmap(*bytes, path);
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
