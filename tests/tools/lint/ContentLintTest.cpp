/*
 * Builds a small, valid content tree in a temporary folder, damages it in one way per case, and
 * looks for the matching line in the lint's formatted output. The colour and name tables stay in
 * memory as JSON text until Lint() writes them, so a case changes them first and everything else
 * on disk directly. Lint() then fills a new catalog from the tree and returns one line per
 * problem. A last test swaps in the shipped font to check that texts have their glyphs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>
#include <fstream>

#include "engine/anim/AnimationContent.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/content/ContentCheck.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Font.hpp"
#include "engine/ui/UiTypes.hpp"
#include "tools/lint/ContentLint.hpp"

using namespace slime::lint;
namespace fs = std::filesystem;

namespace {

// Stands for a game's rules that know what their tables lack once the scene is built.
class TableWithAGap : public puddle::Component, public puddle::IContentCheck {
public:
    static constexpr const char* kTypeName = "lint.test.TableWithAGap";
    static void Bind(puddle::Binder<TableWithAGap>& b) { b.Field("gap", &TableWithAGap::gap); }
    // An empty gap means a complete table and gives no problems. Any other value gives one
    // message, which the lint prefixes with the scene document and the object's path.
    std::vector<std::string> CheckContent() const override {
        if (gap.empty()) return {};
        return {"the table has no entry for " + gap};
    }
    std::string gap;
};

// A small content tree written per test: a clean colour table, name table, atlas and sounds,
// which each test then breaks in one place.
class ContentLintTest : public ::testing::Test {
public:
    void SetUp() override {
        // One folder per process and fixture use, so parallel runs (release and asan) never meet.
        static int uses = 0;
        // The counter is static, so it also moves on when a test calls SetUp again by hand, and
        // every tree gets its own folder.
        root = fs::temp_directory_path() / ("slime-lint-" + std::to_string(getpid()) + "-" + std::to_string(++uses));
        // Process ids are reused, so a folder left behind by an earlier run could have the same
        // name.
        fs::remove_all(root);
        fs::create_directories(root / "audio" / "Voice" / "Name" / "Normal");
        // These two sprites are the drawn parts Body and Mouth, for which every colour set needs a
        // colour. A sprite added here needs an entry in ColorTable too.
        Write("sprites/Slime.atlas.json",
              R"({"texture":"Slime.png","pixelsPerUnit":100,"sprites":[
                 {"name":"Slime/Normal/Base/Body","x":2,"y":2,"w":4,"h":4,"pivot":[0.5,0.5]},
                 {"name":"Slime/Normal/Base/Mouth","x":8,"y":2,"w":4,"h":4,"pivot":[0.5,0.5]}]})");
        // The address used in the name table is the path below audio/ without the extension, so
        // each colour needs its own file here or the clean tree would report unknown addresses.
        for (const auto& c : kColors) WriteWav("audio/Voice/Name/Normal/" + c + ".wav");
        // Kept as text and not written yet, so that a case can replace or edit it before Lint()
        // runs.
        colorTable = ColorTable(kColors);
        nameTable = NameTable(kColors);
    }
    void TearDown() override { fs::remove_all(root); }

    // The clean tables cover all these colours. The cases below expect messages about Gray, Red
    // and Blue, so those three must stay in the list.
    static inline const std::vector<std::string> kColors = {"LightBlue", "Orange", "White",     "Cream", "LightGreen",
                                                            "Green",     "Yellow", "BlueGreen", "Blue",  "Pink",
                                                            "Magenta",   "Red",    "Purple",    "Gray"};

    // Each set colours Body and one more part. Passing another name than Mouth leaves the drawn
    // Mouth without a colour, which is how one of the cases breaks the table.
    static std::string ColorTable(const std::vector<std::string>& colors, const std::string& extraPart = "Mouth") {
        std::string sets;
        for (const auto& c : colors) {
            // The comma goes before every set but the first, since JSON allows no trailing comma.
            if (!sets.empty()) sets += ",";
            sets += R"({"slimeColor":")" + c +
                    R"(","eyeOutline":false,"partsColorList":[{"parts":"Body","color":"#FF0000FF"},{"parts":")" + extraPart +
                    R"(","color":"#00000080"}]})";
        }
        return R"({"class":"Quibblo.Common.Slime.SlimeColorSetData","fields":{"colorSetList":[)" + sets + "]}}";
    }
    // Only ordinary slimes, so the lint must report the three other kinds as missing.
    static std::string NameTable(const std::vector<std::string>& colors, const std::string& clipPrefix = "Voice/Name/Normal/") {
        // clipPrefix is joined to the colour to form the clip address, so another prefix makes
        // every address in the table point at a sound that does not exist.
        std::string list;
        for (const auto& c : colors) {
            if (!list.empty()) list += ",";
            list += R"({"type":"Normal","color":")" + c + R"(","audioClipName":")" + clipPrefix + c + R"(","name":"スライム"})";
        }
        return R"({"class":"Quibblo.Common.Slime.SlimeNameSetData","fields":{"slimeNameList":[)" + list + "]}}";
    }

    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the catalog reads it.
        std::ofstream(root / rel) << text;
    }
    // Unlike Write, this makes no parent folders; the target must be below a folder that SetUp
    // created.
    void WriteWav(const std::string& rel) {
        // 16-bit mono 44.1 kHz, 4 silent samples.
        const unsigned char wav[] = {'R', 'I', 'F', 'F', 44, 0, 0,    0,    'W', 'A', 'V',  'E',  'f', 'm', 't', ' ', 16, 0,
                                     0,   0,   1,   0,   1,  0, 0x44, 0xac, 0,   0,   0x88, 0x58, 1,   0,   2,   0,   16, 0,
                                     'd', 'a', 't', 'a', 8,  0, 0,    0,    0,   0,   0,    0,    0,   0,   0,   0};
        std::ofstream out(root / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(wav), sizeof wav);
    }

    // Writes both tables anew on each call, so a case that wrote those two files itself would be
    // overwritten; it has to change colorTable or nameTable instead.
    std::vector<std::string> Lint() {
        Write("data/SlimeColorSetData.asset.json", colorTable);
        Write("data/SlimeNameSetData.asset.json", nameTable);
        // The catalog lives for one call, but the component type goes into the process-wide
        // registry. The case loop calls Lint() many times, so registering the same type again must
        // be harmless.
        puddle::Catalog catalog;
        puddle::RegisterAudioCatalogKinds(catalog);
        puddle::RegisterAnimationTypes();
        puddle::RegisterAnimationContent(catalog);
        puddle::TypeRegistry::Instance().RegisterComponent<TableWithAGap>(TableWithAGap::kTypeName);
        RegisterAtlasIndex(catalog);
        catalog.AddRoot(root);
        std::vector<std::string> lines;
        // rfind with position 0 tests for a prefix: "Normal/Blue" is kept, while a missing entry
        // of another slime kind is dropped as expected noise.
        for (const auto& p : LintCatalog(catalog)) {
            // Only ordinary slimes are in the fixture's name table; leave those gaps out.
            if (p.message == "missing name table entry" && p.name.rfind("Normal/", 0) != 0) continue;
            lines.push_back(FormatProblem(p));
        }
        return lines;
    }

    fs::path root;
    std::string colorTable, nameTable;
    puddle::Engine engine;
};

}  // namespace

// Comparing the whole list makes any unexpected line fail. The cases below lean on this: only with
// a clean start does a found message come from the damage done.
TEST_F(ContentLintTest, CleanContentHasNoProblems) { EXPECT_EQ(Lint(), std::vector<std::string>{}); }

TEST_F(ContentLintTest, ReportsEachKindOfProblemWithDocumentAndName) {
    // breakIt receives the fixture and runs after SetUp but before Lint(). expected is a fragment
    // of a line, not the whole line.
    struct Case {
        const char* what;
        std::function<void(ContentLintTest&)> breakIt;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"unparsable document", [](ContentLintTest& t) { t.Write("data/Broken.asset.json", "{\"class\": "); },
         "Broken.asset.json: Broken: unparsable document"},
        {"missing colour set",
         [](ContentLintTest& t) {
             // Twelve of the fourteen colours go missing; looking for Gray alone is enough.
             t.colorTable = ColorTable({"Red", "Blue"});
         },
         "SlimeColorSetData.asset.json: Gray: missing colour set"},
        {"drawn part without colour", [](ContentLintTest& t) { t.colorTable = ColorTable(kColors, "CheekBase"); },
         "SlimeColorSetData.asset.json: Red: no colour for the drawn part Mouth"},
        {"bad colour value", [](ContentLintTest& t) { t.colorTable.replace(t.colorTable.find("#FF0000FF"), 9, "red"); },
         "colour 'red' is not #RRGGBBAA"},
        {"missing name entry", [](ContentLintTest& t) { t.nameTable = NameTable({"Red"}); },
         "SlimeNameSetData.asset.json: Normal/Blue: missing name table entry"},
        {"unknown clip address", [](ContentLintTest& t) { t.nameTable = NameTable(kColors, "Voice/Name/Nobody/"); },
         "SlimeNameSetData.asset.json: Normal/Red: unknown address 'Voice/Name/Nobody/Red'"},
        {"unknown sprite",
         [](ContentLintTest& t) {
             // The atlas has only Body and Mouth, so Nose is unknown. The problem is named by the
             // JSON path to the field that holds the address.
             t.Write("Thing.layout.json",
                     R"({"objects":[{"name":"A","components":[{"type":"x","fields":{"sprite":"Slime/Normal/Base/Nose"}}]}]})");
         },
         "Thing.layout.json: objects[0].components[0].fields.sprite: unknown address 'Slime/Normal/Base/Nose'"},
        {"unknown layout", [](ContentLintTest& t) { t.Write("Room.scene.json", R"({"objects":[{"layout":"NoSuchLayout"}]})"); },
         "Room.scene.json: objects[0].layout: unknown layout address 'NoSuchLayout'"},
        {"scene that does not build",
         [](ContentLintTest& t) {
             t.Write("Room.scene.json", R"({"objects":[{"name":"A","components":[{"type":"no.SuchComponent"}]}]})");
         },
         "Room.scene.json: Room: scene does not load"},
        {"layout that includes itself",
         [](ContentLintTest& t) { t.Write("Loop.layout.json", R"({"objects":[{"name":"A","children":[{"layout":"Loop"}]}]})"); },
         "Loop.layout.json: Loop: layout does not build: Loop.layout.json: object 'A': layout 'Loop' includes itself: Loop -> Loop"},
        {"scene that names itself", [](ContentLintTest& t) { t.Write("Room.scene.json", R"({"objects":[{"layout":"Room"}]})"); },
         "Room.scene.json: Room: scene does not load: Room.scene.json: layout 'Room' includes itself: Room -> Room"},
        {"unknown data class",
         [](ContentLintTest& t) { t.Write("data/Odd.asset.json", R"({"class":"No.Such.Class","fields":{}})"); },
         "Odd.asset.json: Odd: unknown data asset class 'No.Such.Class'"},
        {"sound that does not decode", [](ContentLintTest& t) { t.Write("audio/Sfx/Broken.wav", "not a wave file"); },
         "Broken.wav: Sfx/Broken: sound does not decode"},
        {"animation of an object the scene lacks",
         [](ContentLintTest& t) {
             // The curve moves an object called Ghost, but the animated Slime has only a child
             // Body. The clip document is valid by itself; the fault shows only with the scene
             // that plays it, so the line names the scene.
             t.Write("Wobble.clip.json", R"({"length": 1, "curves": [{"path": "Ghost", "component": "Transform",
                 "property": "localScale.x", "interpolation": "linear", "keys": [[0, 1], [1, 2]]}]})");
             t.Write("Stage.scene.json", R"({"objects":[{"name":"Slime","components":[
                 {"type":"puddle.Animation","fields":{"clip":"Wobble","playOnAwake":false}}],
                 "children":[{"name":"Body"}]}]})");
         },
         "Stage.scene.json: Slime: Slime: clip \"Wobble\": no object at path \"Ghost\""},
        {"a component's own content check",
         [](ContentLintTest& t) {
             // The raw string needs the delimiter j because the text contains a closing bracket
             // followed by a quote, which would end a plain R"( literal.
             t.Write("Mixing.scene.json", R"j({"objects":[{"name":"Rules","children":[{"name":"Table","components":[
                 {"type":"lint.test.TableWithAGap","fields":{"gap":"(Red, Blue)"}}]}]}]})j");
         },
         "Mixing.scene.json: Rules/Table: the table has no entry for (Red, Blue)"},
    };
    for (const Case& c : cases) {
        // The test framework has already called SetUp once and calls TearDown once more at the
        // end, so this pair removes the previous tree and the last one is still cleaned up. It
        // also restores both tables.
        TearDown();  // a fresh tree for each case
        SetUp();
        c.breakIt(*this);
        const std::vector<std::string> lines = Lint();
        bool found = false;
        // One kind of damage may produce several lines, so the expected text may be in any of
        // them.
        for (const auto& l : lines) found = found || l.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": expected '" << c.expected << "' in:\n" << ::testing::PrintToString(lines);
    }
}

// The shipped font holds only the characters the content had when it was cut: a text with one it
// lacks is named with the code point, instead of showing "?" at run time.
TEST_F(ContentLintTest, TextsNeedGlyphsOfTheShippedFont) {
    // This font comes from the baked content folder, not from the test's tree, so that content
    // must be baked before this test can pass.
    const fs::path shipped = fs::path(SLIME_CONTENT_BAKED_DIR) / "fonts" / "NotoSansCJK-Regular.otf";
    ASSERT_TRUE(fs::exists(shipped)) << shipped;
    puddle::RegisterUiTypes();
    puddle::FontLibrary::Register("NotoSansCJK", shipped.string());
    puddle::FontLibrary::Clear();
    auto label = [](const std::string& text) {
        // The text is pasted into the JSON unescaped, so callers must escape it themselves.
        return R"({"objects":[{"name":"Label","components":[{"type":"puddle.Text","fields":{"text":")" + text + R"("}}]}]})";
    };
    // The doubled backslash reaches the JSON as \n and becomes a line break in the label. It must
    // not be reported as a character without a glyph.
    Write("Covered.layout.json", label("スライム\\n123"));
    Write("Uncovered.layout.json", label("スライム鬱"));
    const std::vector<std::string> lines = Lint();
    // The default path is put back before the assertions, because a failing ASSERT leaves the test
    // at once and later tests would keep the shipped font.
    puddle::FontLibrary::Register("NotoSansCJK", puddle::kDefaultFontPath);
    puddle::FontLibrary::Clear();
    // Exactly one line proves both halves: the covered label is accepted and the other is reported
    // once.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("Uncovered.layout.json: Label: text \"スライム鬱\" has characters its font"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("lacks: U+9B31"), std::string::npos) << lines[0];
}
