#pragma once
// First half of the art bake: one SVG source becomes trimmed PNGs, one per sprite layer, plus a
// small manifest with each sprite's name and pivot. The atlas packer reads the manifests.
#include <filesystem>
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
};

// Pivot of a sprite cut at `trim` out of a canvas, as a fraction of the cut (origin bottom-left).
void PivotFraction(const PivotSpec& pivot, const PixelRect& trim, double& fx, double& fy);

// Renders every layer of `svg` with rsvg-convert into `workDir` and writes `manifest`.
// `address` is the document's catalog path ("Slime/Normal/Base").
std::vector<RenderedSprite> RenderSvgSprites(const std::filesystem::path& svg, const std::string& address,
                                             const std::filesystem::path& workDir,
                                             const std::filesystem::path& manifest);

std::vector<RenderedSprite> ReadSpriteManifest(const std::filesystem::path& manifest);

}  // namespace slime::bake
