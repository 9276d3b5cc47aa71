/*
 * Turns one SVG into trimmed PNGs by running rsvg-convert once per layer, each time with a
 * stylesheet that hides the other layers. The full-canvas render is loaded, cut to its visible
 * pixels and saved, while PivotFraction and TrimmedBorder move the pivot and border from canvas to
 * cut coordinates. The results go back to the caller and into a JSON manifest. ReadSpriteManifest
 * rebuilds the records from that manifest, so writer and reader must agree on its keys.
 */
#include "tools/bake/art/SpriteRender.hpp"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/common/Files.hpp"
#include "tools/bake/common/Process.hpp"

namespace slime::bake {

namespace fs = std::filesystem;

namespace {

// The id is pasted into a stylesheet selector and into file names, so other characters are
// refused. A leading digit is refused because a CSS id selector cannot start with one unescaped.
bool IsCssIdentifier(const std::string& id) {
    if (id.empty() || std::isdigit(static_cast<unsigned char>(id[0]))) return false;
    for (char c : id) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    }
    return true;
}

// Slashes become underscores so that the file lands directly in the work directory: "Eye/Left"
// gives Eye_Left.png. An empty name gives _.png.
std::string FileNameFor(const std::string& spriteName) {
    std::string file = spriteName.empty() ? std::string("_") : spriteName;
    for (char& c : file) {
        if (c == '/') c = '_';
    }
    return file + ".png";
}

// Keeps four decimals, so one third becomes 0.3333.
double Rounded(double v) { return std::round(v * 10000.0) / 10000.0; }

}  // namespace

void PivotFraction(const PivotSpec& pivot, const PixelRect& trim, double& fx, double& fy) {
    if (pivot.centre) {
        fx = 0.5;
        fy = 0.5;
        return;
    }
    // The trim size is the divisor and must not be zero; RenderSvgSprites rejects blank layers
    // before calling. Canvas y grows downwards but the fraction grows upwards, hence the 1 minus
    // below. Pivot (20, 40) with a 40x80 trim at (10, 20) gives 0.25 and 0.75. A pivot outside the
    // cut gives values outside 0 to 1.
    fx = Rounded((pivot.x - trim.x) / trim.w);
    fy = Rounded(1.0 - (pivot.y - trim.y) / trim.h);
}

std::array<int, 4> TrimmedBorder(const BorderSpec& border, const PixelRect& trim, int canvasWidth, int canvasHeight,
                                 const std::string& name) {
    // Each side loses the margin that was cut off there. On a canvas 100 wide with trim.x 10 and
    // trim.w 80, a left border of 15 becomes 5 and a right border of 18 becomes 8.
    const std::array<int, 4> out{static_cast<int>(std::lround(border.left - trim.x)),
                                 static_cast<int>(std::lround(border.top - trim.y)),
                                 static_cast<int>(std::lround(border.right - (canvasWidth - trim.x - trim.w))),
                                 static_cast<int>(std::lround(border.bottom - (canvasHeight - trim.y - trim.h)))};
    // Equality fails too, since at least one texel must remain between opposite borders.
    if (out[0] < 0 || out[1] < 0 || out[2] < 0 || out[3] < 0 || out[0] + out[2] >= trim.w || out[1] + out[3] >= trim.h) {
        throw BakeError("sprite '" + name + "': its data-border (" + std::to_string(out[0]) + " " + std::to_string(out[1]) + " " +
                        std::to_string(out[2]) + " " + std::to_string(out[3]) +
                        " on the trimmed sprite) must lie inside its drawing of " + std::to_string(trim.w) + "x" +
                        std::to_string(trim.h) + " and leave a middle");
    }
    return out;
}

std::vector<RenderedSprite> RenderSvgSprites(const fs::path& svg, const std::string& address, const fs::path& workDir,
                                             const fs::path& manifest) {
    const SvgDocument doc = ParseSvgDocument(ReadTextFile(svg), svg.string());
    fs::create_directories(workDir);
    std::vector<RenderedSprite> sprites;
    nlohmann::json list = nlohmann::json::array();
    for (const SvgLayer& layer : doc.layers) {
        if (!IsCssIdentifier(layer.id)) {
            throw BakeError(svg.string() + ": layer id '" + layer.id + "' must be letters, digits, - or _");
        }
        // Hide every layer but this one; the canvas stays the whole page so parts keep their place.
        const fs::path css = workDir / (layer.id + ".css");
        // Both rules are !important, so the id selector wins by being more specific than the
        // attribute selector.
        WriteTextFileAtomically(
            css, "[data-sprite] { display: none !important; }\n#" + layer.id + " { display: inline !important; }\n");
        const fs::path full = workDir / (layer.id + ".full.png");
        RunProcessChecked({"rsvg-convert", "--stylesheet", css.string(), "--output", full.string(), svg.string()});
        const Image canvas = Image::LoadPng(full);
        fs::remove(full);
        fs::remove(css);
        const PixelRect trim = canvas.OpaqueBounds();
        const std::string name = layer.spriteName.empty() ? address : address + "/" + layer.spriteName;
        if (trim.Empty()) throw BakeError(svg.string() + ": sprite '" + name + "' draws nothing");

        RenderedSprite sprite;
        sprite.name = name;
        sprite.png = workDir / FileNameFor(layer.spriteName);
        sprite.width = trim.w;
        sprite.height = trim.h;
        PivotFraction(layer.pivot.value_or(doc.pivot), trim, sprite.pivotX, sprite.pivotY);
        if (layer.border) {
            sprite.border = TrimmedBorder(*layer.border, trim, canvas.Width(), canvas.Height(), name);
            sprite.tiledEdges = layer.tiledEdges;
        }
        canvas.Crop(trim).SavePng(sprite.png);
        nlohmann::json item = {{"name", sprite.name},
                               {"png", sprite.png.string()},
                               {"w", sprite.width},
                               {"h", sprite.height},
                               {"pivot", {sprite.pivotX, sprite.pivotY}}};
        if (sprite.border) item["border"] = *sprite.border;
        if (sprite.tiledEdges) item["edges"] = "tiled";
        list.push_back(std::move(item));
        sprites.push_back(std::move(sprite));
    }
    // Written after the loop, so a failing layer leaves no new manifest, though PNGs of earlier
    // layers may already be in workDir.
    WriteTextFileAtomically(manifest, list.dump(1) + "\n");
    return sprites;
}

std::vector<RenderedSprite> ReadSpriteManifest(const fs::path& manifest) {
    nlohmann::json list;
    try {
        list = nlohmann::json::parse(ReadTextFile(manifest));
    } catch (const nlohmann::json::exception& e) {
        throw BakeError(manifest.string() + ": " + e.what());
    }
    std::vector<RenderedSprite> sprites;
    for (const auto& item : list) {
        RenderedSprite s;
        s.name = item.at("name").get<std::string>();
        s.png = item.at("png").get<std::string>();
        s.width = item.at("w").get<int>();
        s.height = item.at("h").get<int>();
        s.pivotX = item.at("pivot").at(0).get<double>();
        s.pivotY = item.at("pivot").at(1).get<double>();
        if (item.contains("border")) s.border = item.at("border").get<std::array<int, 4>>();
        // The writer adds this key only for tiled edges, so a missing key reads as false.
        s.tiledEdges = item.value("edges", std::string()) == "tiled";
        sprites.push_back(std::move(s));
    }
    return sprites;
}

}  // namespace slime::bake
