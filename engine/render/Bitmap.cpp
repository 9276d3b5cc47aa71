/*
 * Turns encoded pictures into 32-bit RGBA bitmaps and writes bitmaps out as PNG. Decoding looks at
 * the leading bytes: PNG data goes to libpng, anything else to stb_image, and both check the size
 * from the header before allocating pixels. Encoding to memory uses stb_image_write and needs the
 * whole picture, while writing to a file pulls one row at a time from a callback, so a large image
 * need not exist in memory. File output goes to a temporary name and is renamed only once
 * complete. Failures are reported as exceptions.
 */
#include "engine/render/Bitmap.hpp"

#include <png.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "engine/core/FileBytes.hpp"

namespace puddle {

Bitmap::Bitmap(int w, int h, uint32_t fill) : width(w), height(h) {
  // Checked before the casts below: -1 converted to size_t would become an enormous count.
  if (w < 0 || h < 0) throw ArgumentOutOfRangeException("size", "An image cannot have a negative size.");
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), fill);
}

namespace {

// The length test comes first so that memcmp never reads past a shorter span.
bool IsPng(std::span<const uint8_t> bytes) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

// Both the sides and the area are limited: 16384x4096 is exactly 67,108,864 pixels (256 MiB at
// four bytes each) and passes, while 16384x16384 passes the side limit but fails on area.
void CheckSize(int w, int h, const std::string& name) {
  // Checked before decoding: a picture of absurd size would otherwise allocate gigabytes.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || static_cast<int64_t>(w) * h > 64 * 1024 * 1024)
    throw ImageException("Picture '" + name + "' has an unsupported size " + std::to_string(w) + "x" + std::to_string(h) + ".");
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
  // A row stride of 0 means tightly packed rows, which matches the width * height words reserved
  // above. No background colour is needed because the RGBA format keeps alpha.
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
    throw ImageException("Picture '" + name + "' does not decode: " + png.message + ".");
  return image;
}

}  // namespace

Bitmap DecodeBitmap(std::span<const uint8_t> bytes, const std::string& name) {
  if (bytes.empty()) throw ImageException("Picture '" + name + "' is empty.");
  // stb_image takes the length as an int, so a larger size would be cut short by the cast below.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    throw ImageException("Picture '" + name + "' is too large.");
  if (IsPng(bytes)) return DecodePng(bytes, name);
  int w = 0, h = 0, channels = 0;
  const int length = static_cast<int>(bytes.size());
  if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels))
    throw ImageException("Picture '" + name + "' does not decode: " + stbi_failure_reason() + ".");
  CheckSize(w, h, name);
  // The final 4 forces four channels whatever the file holds, so each pixel fills one uint32_t;
  // `channels` still receives the file's own count and is not used.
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
  // Captures nothing, so it converts to the plain function pointer stb wants; the output vector
  // travels through `context` instead.
  auto sink = [](void* context, void* data, int size) {
    auto* buffer = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    buffer->insert(buffer->end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4))
    throw ImageException("PNG encoding failed.");
  return out;
}

namespace {

// libpng reports errors by a long jump; the rows are made outside the jump's reach.
bool WritePngRows(std::FILE* file, int width, int height, const std::function<void(int, uint32_t*)>& row,
                  std::vector<uint32_t>& buffer) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // A libpng error in the calls below lands here a second time with a nonzero value, so one branch
  // cleans up for them all.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    try {
      // The callback must fill all `width` pixels: the buffer is reused, so any it skips would
      // repeat the previous row's.
      row(y, buffer.data());
    } catch (...) {
      png_destroy_write_struct(&png, &info);
      // The caller still owns `file`; it closes it and removes the temporary file.
      throw;
    }
    png_write_row(png, reinterpret_cast<png_const_bytep>(buffer.data()));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void WritePngFile(const std::string& path, int width, int height, const std::function<void(int y, uint32_t* out)>& row) {
  if (width <= 0 || height <= 0) throw ArgumentException("Cannot encode an empty image as PNG.");
  const std::string temp = path + ".tmp";
  // Allocated before the file is opened, so running out of memory here leaves no temporary file
  // behind.
  std::vector<uint32_t> buffer(static_cast<size_t>(width));
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) throw ImageException("Cannot write image file '" + path + "'.");
  bool written = false;
  try {
    written = WritePngRows(file, width, height, row, buffer);
  } catch (...) {
    std::fclose(file);
    std::remove(temp.c_str());
    throw;
  }
  // The call stands left of && so that it runs even when writing already failed; the same order
  // below makes sure the file is closed. Buffered data may only fail to reach the disk at this
  // point.
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written) {
    std::remove(temp.c_str());
    throw ImageException("Cannot write image file '" + path + "'.");
  }
  std::error_code ec;
  // The error_code overload does not throw, which leaves room to remove the temporary file first.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    throw ImageException("Cannot write image file '" + path + "': " + ec.message() + ".");
  }
}

void WritePngFile(const std::string& path, const Bitmap& image) {
  if (image.Empty()) throw ArgumentException("Cannot encode an empty image as PNG.");
  WritePngFile(path, image.width, image.height, [&image](int y, uint32_t* out) {
    // Rows are stored top to bottom without padding: in a picture 100 wide, row 2 starts at pixel
    // 200.
    const uint32_t* from = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
    std::copy(from, from + image.width, out);
  });
}

}  // namespace puddle
