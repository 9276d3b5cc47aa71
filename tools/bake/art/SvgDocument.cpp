/*
 * Reads from the text of an SVG the few facts the bake needs: canvas size, scale, pivots, borders
 * and sprite layers. ScanStartTags flattens the markup into a list of start tags in document
 * order, without nesting. ParseSvgDocument searches that list first for the root and then for
 * elements with data-sprite. The scale has to be settled before any pivot or border is parsed,
 * because those are written in user units and multiplied by it on the spot. Input that is refused
 * ends in a BakeError whose message begins with origin.
 */
#include "tools/bake/art/SvgDocument.hpp"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "tools/bake/common/BakeError.hpp"

namespace slime::bake {

namespace {

using Attributes = std::map<std::string, std::string>;

struct StartTag {
    std::string name;
    Attributes attributes;
};

// Reads the start tags of an XML text (comments, declarations and text are skipped). This is
// enough for drawing files: the bake only needs attributes, rsvg-convert does the rendering.
std::vector<StartTag> ScanStartTags(const std::string& text, const std::string& origin) {
    std::vector<StartTag> tags;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        // Comments are skipped whole, since they may contain markup that must not count as tags.
        if (text.compare(i, 4, "<!--") == 0) {
            const size_t end = text.find("-->", i + 4);
            if (end == std::string::npos) throw BakeError(origin + ": unterminated comment");
            i = end + 3;
            continue;
        }
        if (text.compare(i, 9, "<![CDATA[") == 0) {
            const size_t end = text.find("]]>", i);
            if (end == std::string::npos) throw BakeError(origin + ": unterminated CDATA");
            i = end + 3;
            continue;
        }
        // End tags, processing instructions and declarations are passed over. The index stops on
        // their '>', and the search for the next '<' goes on from there.
        if (i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '?' || text[i + 1] == '!')) {
            i = text.find('>', i);
            if (i == std::string::npos) break;
            continue;
        }
        size_t p = i + 1;
        StartTag tag;
        while (p < text.size() && !std::isspace(static_cast<unsigned char>(text[p])) && text[p] != '>' && text[p] != '/') {
            tag.name += text[p++];
        }
        for (;;) {
            while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
            if (p >= text.size()) throw BakeError(origin + ": unterminated tag <" + tag.name);
            // A '/' ends the attributes as well, which covers self-closing tags; the outer search
            // then runs on from that spot.
            if (text[p] == '>' || text[p] == '/') break;
            std::string key;
            while (p < text.size() && text[p] != '=' && text[p] != '>' && !std::isspace(static_cast<unsigned char>(text[p]))) {
                key += text[p++];
            }
            while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
            if (p >= text.size() || text[p] != '=') {
                throw BakeError(origin + ": attribute '" + key + "' of <" + tag.name + "> has no value");
            }
            ++p;
            while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
            if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) {
                throw BakeError(origin + ": attribute '" + key + "' of <" + tag.name + "> is not quoted");
            }
            // Only the same quote character closes the value, so it may hold the other kind, or a
            // '>', without ending the tag.
            const char quote = text[p++];
            const size_t end = text.find(quote, p);
            if (end == std::string::npos) throw BakeError(origin + ": unterminated attribute " + key);
            // The value is stored as written, with no entity references resolved. If a key is
            // repeated, the last value stays.
            tag.attributes[key] = text.substr(p, end - p);
            p = end + 1;
        }
        tags.push_back(std::move(tag));
        i = p;
    }
    return tags;
}

// Whatever strtod leaves over is taken as the unit: "64" and "64px" both give 64, while "50%" and
// "64 px" are refused. Testing for !(v > 0.0) makes NaN fail along with zero and negative numbers.
double ParseLength(const std::string& value, const std::string& what, const std::string& origin) {
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    const std::string unit = end ? std::string(end) : std::string();
    if (end == value.c_str() || !(unit.empty() || unit == "px") || !(v > 0.0)) {
        throw BakeError(origin + ": " + what + " must be a positive pixel length, got '" + value + "'");
    }
    return v;
}

PivotSpec ParsePivot(const std::string& value, double scale, const std::string& origin) {
    // A default PivotSpec already means the centre, which has no coordinates to scale.
    if (value == "center" || value == "centre") return {};
    std::istringstream in(value);
    double x = 0, y = 0;
    std::string rest;
    // Reading one more word has to fail; this catches surplus text after the two numbers.
    if (!(in >> x >> y) || (in >> rest)) {
        throw BakeError(origin + ": data-pivot must be \"center\" or \"x y\", got '" + value + "'");
    }
    // With a scale of 2, "16 8" becomes the pixel point (32, 16).
    return {false, x * scale, y * scale};
}

BorderSpec ParseBorder(const std::string& value, double scale, const std::string& origin) {
    std::istringstream in(value);
    BorderSpec b;
    std::string rest;
    // Exactly four numbers must be present. Zero is accepted for a side that keeps nothing, but a
    // negative length is not.
    if (!(in >> b.left >> b.top >> b.right >> b.bottom) || (in >> rest) || b.left < 0 || b.top < 0 || b.right < 0 ||
        b.bottom < 0) {
        throw BakeError(origin + ": data-border must be four lengths \"left top right bottom\", got '" + value + "'");
    }
    return {b.left * scale, b.top * scale, b.right * scale, b.bottom * scale};
}

}  // namespace

SvgDocument ParseSvgDocument(const std::string& text, const std::string& origin) {
    const std::vector<StartTag> tags = ScanStartTags(text, origin);
    // Points into tags, which is const and lives until the function returns, so the pointer stays
    // valid.
    const StartTag* root = nullptr;
    for (const auto& t : tags) {
        // The first match in document order is the outermost one, so nested svg elements are
        // passed over.
        if (t.name == "svg") {
            root = &t;
            break;
        }
    }
    if (root == nullptr) throw BakeError(origin + ": no <svg> root element");

    SvgDocument doc;
    // Gives null for a missing attribute, which keeps it distinct from one that is present but
    // empty.
    const auto attr = [&](const char* key) -> const std::string* {
        auto it = root->attributes.find(key);
        return it == root->attributes.end() ? nullptr : &it->second;
    };
    if (!attr("width") || !attr("height")) {
        throw BakeError(origin + ": the <svg> root needs width and height in pixels");
    }
    doc.width = ParseLength(*attr("width"), "width", origin);
    doc.height = ParseLength(*attr("height"), "height", origin);
    if (const std::string* viewBox = attr("viewBox")) {
        std::istringstream in(*viewBox);
        double minX = 0, minY = 0, w = 0, h = 0;
        if (!(in >> minX >> minY >> w >> h) || !(w > 0) || !(h > 0)) {
            throw BakeError(origin + ": malformed viewBox '" + *viewBox + "'");
        }
        // Coordinates are multiplied by the scale but not shifted, so another origin would
        // misplace explicit pivots.
        if (minX != 0 || minY != 0) throw BakeError(origin + ": viewBox must start at 0 0");
        // A width of 128 over a viewBox 64 wide gives 2 output pixels per user unit. Without a
        // viewBox the scale stays 1.
        doc.scale = doc.width / w;
    }
    if (const std::string* pivot = attr("data-pivot")) doc.pivot = ParsePivot(*pivot, doc.scale, origin);

    std::set<std::string> names;
    for (const auto& t : tags) {
        auto sprite = t.attributes.find("data-sprite");
        if (sprite == t.attributes.end()) continue;
        auto id = t.attributes.find("id");
        if (id == t.attributes.end() || id->second.empty()) {
            throw BakeError(origin + ": sprite layer '" + sprite->second + "' has no id");
        }
        // Two equal names would give two sprites the same address and the same PNG file.
        if (!names.insert(sprite->second).second) {
            throw BakeError(origin + ": two layers are named '" + sprite->second + "'");
        }
        SvgLayer layer{id->second, sprite->second, std::nullopt, std::nullopt, false};
        if (auto p = t.attributes.find("data-pivot"); p != t.attributes.end()) {
            layer.pivot = ParsePivot(p->second, doc.scale, origin);
        }
        if (auto b = t.attributes.find("data-border"); b != t.attributes.end()) {
            layer.border = ParseBorder(b->second, doc.scale, origin);
        }
        if (auto e = t.attributes.find("data-edges"); e != t.attributes.end()) {
            if (e->second != "tiled" && e->second != "stretched") {
                throw BakeError(origin + ": data-edges must be \"tiled\" or \"stretched\", got '" + e->second + "'");
            }
            // This test relies on data-border having been parsed just above. It applies to
            // "stretched" as well as "tiled".
            if (!layer.border) throw BakeError(origin + ": data-edges needs a data-border on the same layer");
            layer.tiledEdges = e->second == "tiled";
        }
        doc.layers.push_back(std::move(layer));
    }
    if (doc.layers.empty()) throw BakeError(origin + ": no element carries data-sprite");
    // The duplicate test lets one empty name through, so whether it stands alone is checked here,
    // once all layers are known.
    if (names.count("") != 0 && doc.layers.size() > 1) {
        throw BakeError(origin + ": a layer with an empty sprite name must be the only layer");
    }
    return doc;
}

}  // namespace slime::bake
