#pragma once
// A straight-alpha RGBA8 picture in memory, with the few operations the art bake needs.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace slime::bake {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
};

class Image {
public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint8_t* Pixel(int x, int y) { return &pixels_[Index(x, y)]; }
    const std::uint8_t* Pixel(int x, int y) const { return &pixels_[Index(x, y)]; }
    const std::vector<std::uint8_t>& Data() const { return pixels_; }

    // Smallest rectangle holding every pixel whose alpha is not zero (empty for a blank image).
    PixelRect OpaqueBounds() const;
    Image Crop(const PixelRect& rect) const;
    // Copies `source` with its top-left at (x, y); the caller keeps it inside.
    void Blit(const Image& source, int x, int y);
    // Draws `source` over this picture (straight alpha "over"), multiplied by a tint.
    void Composite(const Image& source, int x, int y, const float tint[4]);
    void Fill(const std::uint8_t rgba[4]);

    static Image LoadPng(const std::filesystem::path& path);
    void SavePng(const std::filesystem::path& path) const;

private:
    size_t Index(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    }
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace slime::bake
