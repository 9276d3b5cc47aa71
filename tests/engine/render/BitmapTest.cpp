/*
 * Writes small pictures as PNG files in the temporary directory, loads them back and compares
 * pixels, and also gives the decoder broken bytes and the writer a missing directory. The tests
 * that write a file remove it before they compare, so a failed comparison leaves nothing behind.
 * File names carry the process id, which keeps test processes running side by side apart.
 */
#include "engine/render/Bitmap.hpp"
#include "engine/render/Raster.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace puddle {
namespace bitmap_test {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("puddle_image_" + std::to_string(::getpid()) + "_" + name)).string();
}

TEST(Bitmap, PngRoundTripKeepsEveryPixel) {
  Bitmap image(3, 2);
  // Alpha runs from 0 to 250 over the six pixels. The first is fully transparent with green 255,
  // so the colour below zero alpha must survive as well.
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = PackRgba(uint8_t(i * 40), uint8_t(255 - i * 30), 7, uint8_t(i * 50));
  std::string path = TempPath("roundtrip.png");
  WritePngFile(path, image);
  Bitmap back = LoadBitmapFile(path);
  std::filesystem::remove(path);
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, image.pixels);
}

TEST(Bitmap, BadFilesAreClearErrorsNamingTheFile) {
  Bitmap image(4, 4, PackRgba(1, 2, 3, 255));
  std::vector<uint8_t> png = EncodePng(image);
  std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  // Three kinds of bad input: a real PNG cut in half, bytes that are no PNG, and nothing.
  for (const auto& bytes : {truncated, garbage, std::vector<uint8_t>{}}) {
    try {
      DecodeBitmap(bytes, "Slime/Body.png");
      ADD_FAILURE() << "decoded bad bytes";
    } catch (const ImageException& e) {
      EXPECT_NE(std::string(e.what()).find("Slime/Body.png"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(LoadBitmapFile(TempPath("missing.png")), ImageException);
}

TEST(Bitmap, AFramebufferIsWrittenRowByRowAsTheSamePicture) {
  Framebuffer frame(3, 2);
  // Drawing words are premultiplied: opaque, clear and half-covered pixels.
  const uint32_t words[6] = {0xff102030u, 0x00000000u, 0x80402010u, 0xffffffffu, 0x40101010u, 0xff000000u};
  // Index 4 lands in row 1, column 1.
  for (int i = 0; i < 6; ++i) frame.Row(i / 3)[i % 3] = words[i];
  std::string path = TempPath("frame.png");
  frame.WritePng(path);
  Bitmap back = LoadBitmapFile(path);
  std::filesystem::remove(path);
  EXPECT_EQ(back.pixels, frame.ToBitmap().pixels);
}

TEST(Bitmap, FailedWriteLeavesNoFileBehind) {
  std::string dir = TempPath("no_such_dir");
  EXPECT_THROW(WritePngFile(dir + "/shot.png", Bitmap(2, 2)), ImageException);
  EXPECT_FALSE(std::filesystem::exists(dir + "/shot.png"));
  // A partial file left under the temporary name would fail the test too.
  EXPECT_FALSE(std::filesystem::exists(dir + "/shot.png.tmp"));
}

}  // namespace bitmap_test
}  // namespace puddle
