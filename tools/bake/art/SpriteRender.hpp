#pragma once
// First half of the art bake: one SVG source becomes trimmed PNGs, one per sprite layer, plus a
// small manifest with each sprite's name and pivot. The atlas packer reads the manifests.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/bake/art/Image.hpp"
#include "tools/bake/art/SvgDocument.hpp"

namespace slime::bake {

struct RenderedSprite {
    std::string name;
    std::filesystem::path png;  // the trimmed picture
    int width = 0;
    int height = 0;
    double pivotX = 0.5;  // fraction of the sprite, origin bottom-left
    double pivotY = 0.5;
    // Texels of the trimmed sprite kept at their size by a sliced image: left, top, right, bottom.
    std::optional<std::array<int, 4>> border;
    bool tiledEdges = false;
};

// The border of a layer measured on its canvas, moved onto the sprite cut at `trim` out of a
// canvas of `canvasWidth` × `canvasHeight`. Throws BakeError when it falls outside the sprite.
std::array<int, 4> TrimmedBorder(const BorderSpec& border, const PixelRect& trim, int canvasWidth, int canvasHeight,
                                 const std::string& name);

// Pivot of a sprite cut at `trim` out of a canvas, as a fraction of the cut (origin bottom-left).
void PivotFraction(const PivotSpec& pivot, const PixelRect& trim, double& fx, double& fy);

// Renders every layer of `svg` with rsvg-convert into `workDir` and writes `manifest`.
// `address` is the document's catalog path ("Slime/Normal/Base").
std::vector<RenderedSprite> RenderSvgSprites(const std::filesystem::path& svg, const std::string& address,
                                             const std::filesystem::path& workDir, const std::filesystem::path& manifest);

std::vector<RenderedSprite> ReadSpriteManifest(const std::filesystem::path& manifest);

}  // namespace slime::bake
