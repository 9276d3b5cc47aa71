#pragma once
// Second half of the art bake: packs the sprites of one atlas into as few pages as fit in the
// size limit, each sprite with a transparent border so bilinear sampling never bleeds.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/bake/art/SpriteRender.hpp"

namespace slime::bake {

constexpr int kAtlasPadding = 2;
constexpr int kAtlasMaxSide = 4096;

struct PackedSprite {
    int index = 0;  // into the input list
    int page = 0;
    int x = 0, y = 0;  // top-left of the sprite itself (inside the padding)
};

struct PackedPage {
    int width = 0;
    int height = 0;
};

struct PackResult {
    std::vector<PackedPage> pages;
    std::vector<PackedSprite> sprites;  // one per input, in input order
};

struct SpriteSize {
    int w = 0, h = 0;
};

// Packs rectangles; each page is the smallest size (in 256 px steps) that holds what it takes,
// then trimmed to the extent of what it holds.
// Throws BakeError when one sprite alone is larger than a page can be.
PackResult PackRectangles(const std::vector<SpriteSize>& sizes, int padding = kAtlasPadding, int maxSide = kAtlasMaxSide);

// Packs the sprites and writes one atlas document and picture per group: a sprite named
// "<atlas>/<group>/..." or "<atlas>/<group>" goes to <outDir>/<atlas>.<group>.png and .atlas.json
// (further pages <atlas>.<group>-2 ...), so a screen loads only the pictures it shows. Pages of
// an earlier bake that this one did not write are removed. Throws BakeError for duplicate names.
void WriteAtlas(const std::string& atlas, const std::vector<RenderedSprite>& sprites, const std::filesystem::path& outDir);

std::string AtlasPageName(const std::string& atlas, int page);
// "UI/Menu/Button" -> "Menu"; "Title/Logo" -> "Logo"; a name without '/' has no group.
std::string AtlasGroupOf(const std::string& spriteName);

}  // namespace slime::bake
