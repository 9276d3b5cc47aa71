#pragma once
// Draws labels (UTF-8, Japanese included) onto an Image with a TrueType/OpenType font, for the
// contact sheet. The game itself draws text at run time; this is for people checking the bake.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/bake/art/Image.hpp"

namespace slime::bake {

class TextRenderer {
public:
    // Loads the first face of a .ttf/.otf/.ttc file. Throws BakeError when it cannot.
    explicit TextRenderer(const std::filesystem::path& fontFile);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Draws `text` with its baseline at y; returns the advance width in pixels.
    int Draw(Image& image, int x, int y, const std::string& text, float pixelHeight, const std::uint8_t rgb[3]) const;
    int Measure(const std::string& text, float pixelHeight) const;

private:
    struct Font;
    std::vector<std::uint8_t> data_;
    Font* font_;
};

// The CJK font the game uses, where Debian puts it.
std::filesystem::path DefaultFontFile();

}  // namespace slime::bake
