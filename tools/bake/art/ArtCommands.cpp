/*
 * Connects two bake subcommands to the art code: one renders SVG sprites, the other joins the
 * sprite manifests given as positional arguments and packs them into one atlas.
 */
#include <filesystem>

#include "tools/bake/Commands.hpp"
#include "tools/bake/art/AtlasPacker.hpp"
#include "tools/bake/art/SpriteRender.hpp"
#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/common/Files.hpp"

namespace slime::bake {

void RunRenderSvg(const Arguments& args) {
    RenderSvgSprites(args.Required("svg"), args.Required("address"), args.Required("work"), args.Required("manifest"));
}

void RunPackAtlas(const Arguments& args) {
    std::vector<RenderedSprite> sprites;
    for (const auto& manifest : args.Positional()) {
        auto more = ReadSpriteManifest(manifest);
        sprites.insert(sprites.end(), more.begin(), more.end());
    }
    if (sprites.empty()) throw BakeError("atlas " + args.Required("atlas") + " has no sprites");
    WriteAtlas(args.Required("atlas"), sprites, args.Required("out"));
    // Written last, so a bake that throws on the way leaves no new stamp behind.
    WriteStamp(args.Required("stamp"));
}

}  // namespace slime::bake
