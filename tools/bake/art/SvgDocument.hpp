#pragma once
// What the art bake needs to know about one SVG source: its canvas, its pivot and its sprite
// layers. A layer is any element carrying `data-sprite="Name"` (and an `id`); every layer becomes
// one sprite named "<document address>/<Name>", or the document address itself when the name
// is empty. Drawing outside the layers (shared <defs>, guides) is never exported on its own.
#include <optional>
#include <string>
#include <vector>

namespace slime::bake {

// A point on the canvas in output pixels (origin top-left), or "the centre of each sprite".
struct PivotSpec {
    bool centre = true;
    double x = 0.0;
    double y = 0.0;
};

// What a sliced image keeps at its size: distances from the canvas's left, top, right and bottom
// edges, in output pixels.
struct BorderSpec {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct SvgLayer {
    std::string id;
    std::string spriteName;            // "" names the document itself
    std::optional<PivotSpec> pivot;    // overrides the document's pivot
    std::optional<BorderSpec> border;  // data-border="left top right bottom" (user units)
    bool tiledEdges = false;           // data-edges="tiled": the edges repeat rather than stretch
};

struct SvgDocument {
    double width = 0.0;  // output pixels
    double height = 0.0;
    double scale = 1.0;  // output pixels per user unit (width / viewBox width)
    PivotSpec pivot;     // from data-pivot on the root; default: centre of each sprite
    std::vector<SvgLayer> layers;
};

// Parses the text of an SVG file; `origin` names it in error messages. Throws BakeError for a
// missing root, a canvas without size, a layer without id, or two layers with one name.
SvgDocument ParseSvgDocument(const std::string& text, const std::string& origin);

}  // namespace slime::bake
