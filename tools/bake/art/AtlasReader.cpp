/*
 * Loads baked atlas documents and the colour table back into memory and checks them on the way.
 * LoadAtlases cuts each sprite out of its page picture, so callers need not keep the pages, and
 * LoadColorTable turns its hex colours into floats through ParseHexColor. Errors from the JSON
 * library are turned into BakeErrors that name the document.
 */
#include "tools/bake/art/AtlasReader.hpp"

#include <algorithm>
#include <set>
#include <nlohmann/json.hpp>

#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/common/Files.hpp"

namespace slime::bake {

namespace fs = std::filesystem;

std::vector<AtlasSprite> LoadAtlases(const fs::path& dir) {
    std::vector<fs::path> docs;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string file = entry.path().filename().string();
        // The suffix is 11 characters long, so a file called just ".atlas.json" is passed over.
        if (file.size() > 11 && file.ends_with(".atlas.json")) docs.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the same document report the error on each
    // run.
    std::sort(docs.begin(), docs.end());
    std::vector<AtlasSprite> sprites;
    std::set<std::string> names;
    for (const fs::path& doc : docs) {
        try {
            const nlohmann::json json = nlohmann::json::parse(ReadTextFile(doc));
            if (json.at("pixelsPerUnit").get<double>() != 100.0) throw BakeError(doc.string() + ": pixelsPerUnit is not 100");
            const Image page = Image::LoadPng(dir / json.at("texture").get<std::string>());
            for (const auto& s : json.at("sprites")) {
                AtlasSprite sprite;
                sprite.name = s.at("name").get<std::string>();
                sprite.atlas = doc.filename().string();
                sprite.rect = {s.at("x").get<int>(), s.at("y").get<int>(), s.at("w").get<int>(), s.at("h").get<int>()};
                sprite.pivotX = s.at("pivot").at(0).get<double>();
                sprite.pivotY = s.at("pivot").at(1).get<double>();
                // Has to come before the crop, which would otherwise read outside the page.
                if (sprite.rect.Empty() || sprite.rect.x < 0 || sprite.rect.y < 0 ||
                    sprite.rect.x + sprite.rect.w > page.Width() || sprite.rect.y + sprite.rect.h > page.Height()) {
                    throw BakeError(doc.string() + ": sprite " + sprite.name + " lies outside its texture");
                }
                // The set spans all documents, so a name repeated in another atlas is caught as
                // well.
                if (!names.insert(sprite.name).second) throw BakeError(doc.string() + ": sprite name used twice: " + sprite.name);
                sprite.picture = page.Crop(sprite.rect);
                sprites.push_back(std::move(sprite));
            }
        } catch (const nlohmann::json::exception& e) {
            throw BakeError(doc.string() + ": " + e.what());
        }
    }
    std::sort(sprites.begin(), sprites.end(), [](const AtlasSprite& a, const AtlasSprite& b) { return a.name < b.name; });
    return sprites;
}

std::array<float, 4> ParseHexColor(const std::string& text) {
    if (text.size() != 9 || text[0] != '#') throw BakeError("colour '" + text + "' is not #RRGGBBAA");
    std::array<float, 4> rgba{};
    for (int i = 0; i < 4; ++i) {
        // The pairs start at 1, 3, 5 and 7. "#FF8000FF" gives 255, 128, 0 and 255, so about 1.0,
        // 0.502, 0.0 and 1.0.
        const std::string pair = text.substr(1 + static_cast<size_t>(i) * 2, 2);
        // Checked by hand because stoi is too lenient: it skips leading space, takes a sign and
        // stops quietly at the first bad character, so "1G" would pass as 1.
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
            throw BakeError("colour '" + text + "' is not #RRGGBBAA");
        }
        rgba[static_cast<size_t>(i)] = static_cast<float>(std::stoi(pair, nullptr, 16)) / 255.0f;
    }
    return rgba;
}

std::map<std::string, ColorSetView> LoadColorTable(const fs::path& document) {
    std::map<std::string, ColorSetView> table;
    try {
        const nlohmann::json json = nlohmann::json::parse(ReadTextFile(document));
        for (const auto& set : json.at("fields").at("colorSetList")) {
            ColorSetView view;
            view.eyeOutline = set.at("eyeOutline").get<bool>();
            for (const auto& part : set.at("partsColorList")) {
                view.parts[part.at("parts").get<std::string>()] = ParseHexColor(part.at("color").get<std::string>());
            }
            // A colour listed twice keeps its first set, while a part listed twice within a set
            // keeps its last colour.
            table.emplace(set.at("slimeColor").get<std::string>(), std::move(view));
        }
    } catch (const nlohmann::json::exception& e) {
        throw BakeError(document.string() + ": " + e.what());
    }
    return table;
}

}  // namespace slime::bake
