/*
 * Holds a picture as one flat byte array, four bytes per pixel and row after row, and moves pixels
 * between such pictures. PNG files enter through LoadPng, which expands them to RGBA, and leave
 * through SavePng with no padding between rows. Crop and Blit copy whole rows and refuse an area
 * that leaves the picture, whereas Composite blends pixel by pixel and drops whatever falls
 * outside.
 */
#include "tools/bake/art/Image.hpp"

#include <algorithm>
#include <cmath>

#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/common/Files.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace slime::bake {

// Each byte starts at zero, so a new picture is fully transparent and OpaqueBounds finds nothing
// in it.
Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {
    if (width < 0 || height < 0) throw BakeError("image size must not be negative");
}

PixelRect Image::OpaqueBounds() const {
    // The limits start inverted, so the first visible pixel sets all four; a maxX still at -1
    // after the loops means there was none.
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (Pixel(x, y)[3] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) return {};
    // Both limits are inclusive, hence the + 1: columns 3 to 7 give a width of 5.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Image Image::Crop(const PixelRect& rect) const {
    if (rect.x < 0 || rect.y < 0 || rect.x + rect.w > width_ || rect.y + rect.h > height_) {
        throw BakeError("crop rectangle lies outside the image");
    }
    Image out(rect.w, rect.h);
    for (int y = 0; y < rect.h; ++y) {
        std::copy_n(Pixel(rect.x, rect.y + y), static_cast<size_t>(rect.w) * 4, out.Pixel(0, y));
    }
    return out;
}

void Image::Blit(const Image& source, int x, int y) {
    if (x < 0 || y < 0 || x + source.width_ > width_ || y + source.height_ > height_) {
        throw BakeError("blit lies outside the image");
    }
    for (int row = 0; row < source.height_; ++row) {
        std::copy_n(source.Pixel(0, row), static_cast<size_t>(source.width_) * 4, Pixel(x, y + row));
    }
}

void Image::Composite(const Image& source, int x, int y, const float tint[4]) {
    for (int sy = 0; sy < source.height_; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= height_) continue;
        for (int sx = 0; sx < source.width_; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= width_) continue;
            const std::uint8_t* s = source.Pixel(sx, sy);
            std::uint8_t* d = Pixel(dx, dy);
            const float sa = s[3] / 255.0f * tint[3];
            // Skipping here leaves the target as it was and keeps outA above zero for the division
            // below.
            if (sa <= 0.0f) continue;
            const float da = d[3] / 255.0f;
            const float outA = sa + da * (1.0f - sa);
            for (int c = 0; c < 3; ++c) {
                const float sc = s[c] / 255.0f * tint[c];
                const float dc = d[c] / 255.0f;
                // Straight alpha stores colours unmultiplied, so each is weighted by its alpha and
                // the sum divided by the combined alpha. Red 255 at alpha 128 over opaque black,
                // untinted, gives outA 1 and v of about 0.502, stored as 128.
                const float v = (sc * sa + dc * da * (1.0f - sa)) / outA;
                d[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
        }
    }
}

void Image::Fill(const std::uint8_t rgba[4]) {
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy_n(rgba, 4, &pixels_[i]);
}

Image Image::LoadPng(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = ReadBinaryFile(path);
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so the buffer has w * h *
    // 4 bytes and matches pixels_ in size.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (data == nullptr) {
        throw BakeError("cannot decode PNG " + path.string() + ": " + stbi_failure_reason());
    }
    Image image(w, h);
    std::copy_n(data, image.pixels_.size(), image.pixels_.begin());
    stbi_image_free(data);
    return image;
}

void Image::SavePng(const std::filesystem::path& path) const {
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(pixels_.data(), width_ * 4, width_, height_, 4, &length);
    if (png == nullptr) throw BakeError("cannot encode PNG " + path.string());
    try {
        WriteFileAtomically(path, png, static_cast<size_t>(length));
    } catch (...) {
        // The encoder returns a raw heap buffer that nothing else owns, so it is released before
        // the error travels on.
        STBIW_FREE(png);
        throw;
    }
    STBIW_FREE(png);
}

}  // namespace slime::bake
