#pragma once
// Reads baked atlases back: for the contact sheet and for the checks of the baked content.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/bake/art/Image.hpp"

namespace slime::bake {

struct AtlasSprite {
    std::string name;
    std::string atlas;  // the .atlas.json file name
    PixelRect rect;
    double pivotX = 0.5, pivotY = 0.5;
    Image picture;  // cut out of the atlas page
};

// Every sprite of every *.atlas.json in `dir`, sorted by name. Throws BakeError for a document
// that does not parse, a missing texture, a rectangle outside its page, or a name used twice.
std::vector<AtlasSprite> LoadAtlases(const std::filesystem::path& dir);

// The colour table document (SlimeColorSetData) read for drawing: colour name -> part -> RGBA.
struct ColorSetView {
    std::map<std::string, std::array<float, 4>> parts;
    bool eyeOutline = false;
};
std::map<std::string, ColorSetView> LoadColorTable(const std::filesystem::path& document);

// "#RRGGBBAA" -> 0..1 floats; throws BakeError for anything else.
std::array<float, 4> ParseHexColor(const std::string& text);

}  // namespace slime::bake
