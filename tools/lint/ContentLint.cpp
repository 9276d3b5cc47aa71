/*
 * Walks the catalog and gathers everything that is wrong with its content into one list, instead
 * of stopping at the first failure. The Linter first learns from the catalog which folders hold
 * sprites and sounds; the later checks use this to tell an address from plain text and to know
 * which slime parts are drawn. Run then takes each scene, layout and data asset in two stages: a
 * walk over the raw JSON for references, then a check for its kind, which mostly means loading it
 * and turning an exception into a problem. Sounds come last, and LintCatalog hands the list to the
 * caller.
 */
#include "tools/lint/ContentLint.hpp"

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/content/ContentCheck.hpp"
#include "engine/content/JsonText.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Font.hpp"
#include "engine/timeline/SceneAnimationLint.hpp"
#include "engine/ui/Graphic.hpp"

namespace slime::lint {

namespace fs = std::filesystem;
using puddle::Json;

namespace {

// These lists set what the tables must hold: one colour set for each of the 14 colours, and one
// name entry for each pair of the 4 types and 14 colours, 56 in all. A name added here is reported
// as missing until the tables have it.
const std::vector<std::string> kSlimeColors = {"LightBlue", "Orange", "White", "Cream",   "LightGreen", "Green",  "Yellow",
                                               "BlueGreen", "Blue",   "Pink",  "Magenta", "Red",        "Purple", "Gray"};
const std::vector<std::string> kSlimeTypes = {"Normal", "Fizzet", "Drossel", "Crovan"};
// Serves two checks: a colour set may name only these parts, and a sprite counts as a drawn part
// only if its last path piece is one of them.
const std::vector<std::string> kSlimeParts = {"Body",      "CheekBase",     "CheekLine",      "Mouth",
                                              "CrownBase", "CrownOrnament", "CrownSkullCap1", "CrownSkullCap2"};
constexpr const char* kColorSetClass = "Quibblo.Common.Slime.SlimeColorSetData";
constexpr const char* kNameSetClass = "Quibblo.Common.Slime.SlimeNameSetData";

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Throws on a file that does not open, so that Run can report it like a document that does not
// parse.
Json ReadJson(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    return puddle::ParseJsonText(text.str());
}

// Good for one Run, which moves the problem list out. It keeps only a reference to the catalog,
// which must outlive it.
class Linter {
public:
    explicit Linter(puddle::Catalog& catalog) : catalog_(catalog) {
        for (const auto* entry : catalog_.Entries()) {
            if (entry->kind == ".atlas.json" || entry->kind == ".wav") {
                const size_t slash = entry->address.find('/');
                // The root is what stands before the first slash: "Slime/Normal/Body" gives
                // "Slime". An address without a slash adds none.
                if (slash != std::string::npos) mediaRoots_.insert(entry->address.substr(0, slash));
                if (entry->kind == ".atlas.json") sprites_.insert(entry->address);
            }
        }
    }

    std::vector<LintProblem> Run() {
        for (const auto* entry : catalog_.Entries()) {
            if (entry->kind != ".scene.json" && entry->kind != ".layout.json" && entry->kind != ".asset.json") continue;
            const std::string document = entry->path.filename().string();
            Json doc;
            try {
                doc = ReadJson(entry->path);
            } catch (const std::exception& e) {
                Report(document, entry->address, std::string("unparsable document: ") + e.what());
                // A document that does not parse yields this one problem, and the lint goes on
                // with the next.
                continue;
            }
            CheckReferences(document, doc, "");
            if (entry->kind == ".asset.json") CheckDataAsset(*entry, document, doc);
            if (entry->kind == ".scene.json") CheckScene(*entry, document);
            if (entry->kind == ".layout.json") CheckLayout(*entry, document);
        }
        CheckSounds();
        return std::move(problems_);
    }

private:
    void Report(const std::string& document, const std::string& name, const std::string& message) {
        problems_.push_back({document, name, message});
    }

    // A string names a baked asset when it lives in a folder the baked content uses
    // ("Voice/...", "Slime/...") or is a music address; it must then exist.
    bool LooksLikeAddress(const std::string& s) const {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (s.rfind("BGM_", 0) == 0) return true;
        const size_t slash = s.find('/');
        // The slash alone is not enough: a text such as "3/4" has one, but "3" is no media root,
        // so it is left alone.
        return slash != std::string::npos && mediaRoots_.count(s.substr(0, slash)) != 0;
    }

    // Goes down through objects and arrays and builds the path that names the place in a report,
    // such as "fields.list[0]". Numbers, booleans and nulls hold no address and are passed over.
    void CheckReferences(const std::string& document, const Json& node, const std::string& path) {
        if (node.is_object()) {
            for (auto it = node.begin(); it != node.end(); ++it) {
                const std::string child = path.empty() ? it.key() : path + "." + it.key();
                // Under this key any string must be the address of a layout, whether or not it
                // looks like one, and an asset of another kind counts as unknown. The `continue`
                // keeps the general check from reporting the same string again. A "layout" that is
                // not a string is walked like any other value.
                if (it.key() == "layout" && it.value().is_string()) {
                    const std::string layout = it.value().get<std::string>();
                    const auto* target = catalog_.Find(layout);
                    if (!target || target->kind != ".layout.json")
                        Report(document, child, "unknown layout address '" + layout + "'");
                    continue;
                }
                CheckReferences(document, it.value(), child);
            }
        } else if (node.is_array()) {
            for (size_t i = 0; i < node.size(); ++i) CheckReferences(document, node[i], path + "[" + std::to_string(i) + "]");
        } else if (node.is_string()) {
            const std::string value = node.get<std::string>();
            if (LooksLikeAddress(value) && !catalog_.Contains(value)) Report(document, path, "unknown address '" + value + "'");
        }
    }

    void CheckDataAsset(const puddle::CatalogEntry& entry, const std::string& document, const Json& doc) {
        if (!doc.is_object() || !doc.contains("class") || !doc["class"].is_string()) {
            Report(document, entry.address, "a data asset needs a \"class\" name");
            return;
        }
        const std::string className = doc["class"].get<std::string>();
        // Without "fields" the table checks run on an empty object and report what is lacking: the
        // colour table its list, the name table all 56 entries.
        const Json fields = doc.value("fields", Json::object());
        if (className == kColorSetClass) CheckColorTable(document, fields);
        if (className == kNameSetClass) CheckNameTable(document, fields);
        // Classes the program knows are loaded the way the game loads them.
        const auto* type = puddle::TypeRegistry::Instance().Find(className);
        // A class without a registered type cannot be tried by loading. The two slime tables may
        // lack one, since their content was checked from the JSON just above; any other class is a
        // problem.
        if (type == nullptr) {
            if (className != kColorSetClass && className != kNameSetClass) {
                Report(document, entry.address, "unknown data asset class '" + className + "'");
            }
            return;
        }
        try {
            // Only whether this throws matters here; the loaded object is not used.
            catalog_.LoadAssetObject(entry.address);
        } catch (const std::exception& e) {
            Report(document, entry.address, std::string("does not load: ") + e.what());
        }
    }

    // A scene is built the way the game builds it: every object, component, field and reference.
    void CheckScene(const puddle::CatalogEntry& entry, const std::string& document) {
        // Without an engine no scene is built, and the document has had only the JSON walk in Run.
        if (!puddle::Engine::HasCurrent()) return;
        // The block covers the checks of the roots too: an exception from one of them is reported
        // as a scene that does not load and ends the checks of this scene.
        try {
            puddle::Scene& scene = catalog_.LoadScene(entry.address, puddle::LoadSceneMode::Single);
            for (puddle::SceneObject* root : scene.GetRootObjects()) {
                CheckAnimation(document, *root);
                CheckOwnContent(document, *root);
            }
        } catch (const std::exception& e) {
            Report(document, entry.address, std::string("scene does not load: ") + e.what());
        }
    }

    // What the components themselves know their content needs (a game's tables against its scene).
    void CheckOwnContent(const std::string& document, puddle::SceneObject& root) {
        for (const puddle::IContentCheck* check : root.GetComponentsInChildren<puddle::IContentCheck>(true)) {
            // The interface alone has no place in the scene, so the path comes from the component
            // behind it; an object that is no component is reported under the name of the root.
            const auto* component = dynamic_cast<const puddle::Component*>(check);
            const std::string name = component ? component->Owner().Path() : root.Name();
            for (const std::string& problem : check->CheckContent()) Report(document, name, problem);
        }
    }

    // Animators, one-clip players and timelines against the objects they animate in this document.
    void CheckAnimation(const std::string& document, puddle::SceneObject& root) {
        for (const std::string& problem : puddle::LintSceneAnimation(root)) Report(document, root.Name(), problem);
        // Called from here so that scenes and layouts both get the text check.
        CheckTexts(document, root);
    }

    // Every text is drawn with glyphs of its own font: the shipped fonts hold only the characters
    // the content used when they were made, and a character they lack would show as "?".
    void CheckTexts(const std::string& document, puddle::SceneObject& root) {
        for (puddle::Text* text : root.GetComponentsInChildren<puddle::Text>(true)) {
            const std::string where = text->Owner().Name();
            std::shared_ptr<puddle::Font> font;
            try {
                font = puddle::FontLibrary::Get(text->font);
            } catch (const std::exception& e) {
                Report(document, where, e.what());
                // Without a font there is nothing to compare the characters with, so the text gets
                // this one problem.
                continue;
            }
            std::string missing;
            std::set<char32_t> seen;
            for (char32_t c : puddle::DecodeUtf8(text->text)) {
                // Control characters such as a line break need no glyph. Only lacking characters
                // reach `seen`, which lists each of them once: "ééa" in a font without é reports a
                // single U+00E9.
                if (c < 0x20 || font->Provides(c) || !seen.insert(c).second) continue;
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                missing += (missing.empty() ? "" : ", ") + std::string(code);
            }
            if (!missing.empty()) {
                Report(document, where,
                       "text \"" + text->text + "\" has characters its font " + font->Path() + " lacks: " + missing);
            }
        }
    }

    void CheckLayout(const puddle::CatalogEntry& entry, const std::string& document) {
        if (!puddle::Engine::HasCurrent()) return;
        puddle::Engine& engine = puddle::Engine::Current();
        // The layout is built into the active scene; an empty one is made only if there is none
        // yet, and later layouts use it again.
        if (engine.ActiveScene() == nullptr) engine.SetActiveScene(&engine.CreateScene("ContentLint"));
        try {
            puddle::Ref<puddle::SceneObject> instance = catalog_.Instantiate(entry.address);
            if (instance) {
                CheckAnimation(document, *instance);
                // Removed again so that the instance does not stay in the scene that the next
                // layouts are built into.
                puddle::Destroy(instance);
            }
        } catch (const std::exception& e) {
            Report(document, entry.address, std::string("layout does not build: ") + e.what());
        }
    }

    // Every sound decodes (one at a time, released again to keep memory low).
    void CheckSounds() {
        for (const auto* entry : catalog_.Entries()) {
            if (entry->kind != ".wav" && entry->kind != ".ogg" && entry->kind != ".mp3") continue;
            try {
                catalog_.LoadAssetObject(entry->address);
                catalog_.Release(entry->address);
            } catch (const std::exception& e) {
                Report(entry->path.filename().string(), entry->address, std::string("sound does not decode: ") + e.what());
            }
        }
    }

    // Parts drawn by the slime pictures ("Slime/<...>/<Part>"): each colour set must paint them.
    std::set<std::string> DrawnParts() const {
        // The body needs a colour even if no sprite is named after it; the other parts are needed
        // only when some picture draws them. "Slime/Normal/Mouth" adds "Mouth", while a last piece
        // outside kSlimeParts adds nothing.
        std::set<std::string> parts = {"Body"};
        for (const auto& s : sprites_) {
            if (s.rfind("Slime/", 0) != 0) continue;
            const std::string last = s.substr(s.rfind('/') + 1);
            if (Contains(kSlimeParts, last)) parts.insert(last);
        }
        return parts;
    }

    // Checks both ways: each listed set must be valid and cover the drawn parts, and each known
    // colour must have a set.
    void CheckColorTable(const std::string& document, const Json& fields) {
        if (!fields.contains("colorSetList") || !fields["colorSetList"].is_array()) {
            Report(document, "colorSetList", "missing list of colour sets");
            return;
        }
        const std::set<std::string> drawn = DrawnParts();
        std::set<std::string> seen;
        const Json& list = fields["colorSetList"];
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& set = list[i];
            const std::string where = "colorSetList[" + std::to_string(i) + "]";
            const std::string color = set.value("slimeColor", std::string());
            if (!Contains(kSlimeColors, color)) {
                // Reported by its index, as there is no valid colour to name it by. The set is
                // then skipped and does not count as seen, so the colour it was meant for also
                // shows up as missing at the end unless another set has it.
                Report(document, where, "slimeColor '" + color + "' is not a SlimeColor");
                continue;
            }
            seen.insert(color);
            if (!set.contains("eyeOutline") || !set["eyeOutline"].is_boolean())
                Report(document, color, "eyeOutline must be true or false");
            std::set<std::string> parts;
            // A set without this list is treated as having no parts, so each drawn part is
            // reported, "Body" at least.
            for (const auto& pc : set.value("partsColorList", Json::array())) {
                const std::string part = pc.value("parts", std::string());
                const std::string value = pc.value("color", std::string());
                if (!Contains(kSlimeParts, part)) Report(document, color, "'" + part + "' is not a SlimeParts value");
                // Nine characters, a # and eight hex digits: "#FFCC00FF" passes, "#FFCC00" without
                // alpha does not. The cast below is needed because isxdigit is undefined for
                // negative values, which bytes of non-ASCII text can be where char is signed.
                bool hex = value.size() == 9 && value[0] == '#';
                for (size_t k = 1; hex && k < value.size(); ++k) hex = std::isxdigit(static_cast<unsigned char>(value[k])) != 0;
                if (!hex) Report(document, color + "." + part, "colour '" + value + "' is not #RRGGBBAA");
                // Noted even when its colour is malformed, so that the part is not reported a
                // second time as having no colour.
                parts.insert(part);
            }
            for (const auto& part : drawn) {
                if (!parts.count(part)) Report(document, color, "no colour for the drawn part " + part);
            }
        }
        for (const auto& color : kSlimeColors) {
            if (!seen.count(color)) Report(document, color, "missing colour set");
        }
    }

    // Same scheme as the colour table: the entries are checked one by one and their pairs
    // collected, then the full grid of types and colours is compared with what was found.
    void CheckNameTable(const std::string& document, const Json& fields) {
        std::set<std::pair<std::string, std::string>> pairs;
        for (const auto& e : fields.value("slimeNameList", Json::array())) {
            const std::string type = e.value("type", std::string()), color = e.value("color", std::string());
            const std::string where = type + "/" + color;
            if (!Contains(kSlimeTypes, type) || !Contains(kSlimeColors, color)) {
                Report(document, where, "unknown slime type or colour");
                continue;
            }
            // Entered before the name and the clip are checked, so an entry with a fault in either
            // is not also called missing.
            pairs.insert({type, color});
            if (e.value("name", std::string()).empty()) Report(document, where, "empty written name");
            const std::string clip = e.value("audioClipName", std::string());
            // Looked up whatever it looks like, so a clip name outside the known folders is caught
            // as well. An unknown one inside them is also reported by CheckReferences, under its
            // JSON path.
            if (!catalog_.Contains(clip)) Report(document, where, "unknown address '" + clip + "' for the spoken name");
        }
        for (const auto& t : kSlimeTypes) {
            for (const auto& c : kSlimeColors) {
                if (!pairs.count({t, c})) Report(document, t + "/" + c, "missing name table entry");
            }
        }
    }

    puddle::Catalog& catalog_;
    std::set<std::string> mediaRoots_;
    std::set<std::string> sprites_;
    std::vector<LintProblem> problems_;
};

}  // namespace

// The names returned for an atlas become the addresses under which the catalog lists it, and these
// are the sprite addresses that the Linter collects. An atlas without "sprites", or a sprite
// without "name", makes at() throw instead of being indexed in part.
void RegisterAtlasIndex(puddle::Catalog& catalog) {
    catalog.RegisterKind(".atlas.json", nullptr, [](const fs::path& file) {
        const Json atlas = ReadJson(file);  // kept alive for the loop below
        std::vector<std::string> names;
        for (const auto& s : atlas.at("sprites")) names.push_back(s.at("name").get<std::string>());
        return names;
    });
}

// Each call uses a fresh Linter, so no problems carry over from an earlier one.
std::vector<LintProblem> LintCatalog(puddle::Catalog& catalog) { return Linter(catalog).Run(); }

// Gives one line without a line break, for example "slimes.asset.json: Pink: missing colour set".
std::string FormatProblem(const LintProblem& p) { return p.document + ": " + p.name + ": " + p.message; }

}  // namespace slime::lint
