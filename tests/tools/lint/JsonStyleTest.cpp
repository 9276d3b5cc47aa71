/*
 * Checks the JSON formatter on single texts and then the check and apply functions that run it
 * over files on disk. The text cases pin where lines break for a given width and that a formatted
 * text is stable. The file test relies on that stability: once applied, a document must pass the
 * check.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/lint/JsonStyle.hpp"

namespace {

using slime::lint::FormatJsonText;
using slime::lint::JsonStyle;
namespace fs = std::filesystem;

// width is the column limit for the case, and formatted is the exact result, including the newline
// that ends every document.
struct StyleCase {
    const char* what;
    const char* text;
    int width;
    const char* formatted;
};

class JsonStyleCases : public ::testing::TestWithParam<StyleCase> {};

TEST_P(JsonStyleCases, FormatsAsTheStyleSays) {
    const StyleCase& c = GetParam();
    JsonStyle style;
    style.width = c.width;
    const std::string once = FormatJsonText(c.text, style);
    EXPECT_EQ(once, c.formatted) << c.what;
    // Without this, a tidy file could be reported or rewritten on every run.
    EXPECT_EQ(FormatJsonText(once, style), once) << c.what << ": formatting again changes nothing";
}

// For the width cases, `  "ab": [1, 2, 3],` takes 18 columns with its comma: it fits a width of 20
// but not 17, where the array breaks too. The Japanese line is 16 characters but 26 bytes in
// UTF-8, so counting bytes would break it at 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStyleCases,
    ::testing::Values(
        StyleCase{"a short document is one line", R"({"a":[1,2],"b":{}})", 120, "{\"a\": [1, 2], \"b\": {}}\n"},
        StyleCase{"the numbers of a vector stay on one line, its owner breaks",
                  "{\"position\": [\n 0.0,\n 1.5\n], \"scale\": [1, 1]}", 30,
                  "{\n  \"position\": [0.0, 1.5],\n  \"scale\": [1, 1]\n}\n"},
        StyleCase{"keys keep their order and numbers their kind", R"({"z":1,"a":1.0,"m":-2.5e-05})", 120,
                  "{\"z\": 1, \"a\": 1.0, \"m\": -2.5e-05}\n"},
        StyleCase{"a line may not reach the width, counting its comma", R"({"ab":[1,2,3],"c":0})", 20,
                  "{\n  \"ab\": [1, 2, 3],\n  \"c\": 0\n}\n"},
        StyleCase{"one column less and the vector breaks too", R"({"ab":[1,2,3],"c":0})", 17,
                  "{\n  \"ab\": [\n    1,\n    2,\n    3\n  ],\n  \"c\": 0\n}\n"},
        StyleCase{"empty containers and scalars never break", R"([{}, [], "a long string that does not fit", null])", 10,
                  "[\n  {},\n  [],\n  \"a long string that does not fit\",\n  null\n]\n"},
        StyleCase{"Japanese text counts characters, not bytes", R"({"t":["あいうえお"]})", 20, "{\"t\": [\"あいうえお\"]}\n"}));

TEST(JsonStyleTest, TextThatIsNotJsonIsAnError) { EXPECT_THROW(FormatJsonText("{\"a\": [1, 2}"), nlohmann::json::parse_error); }

// Writing rewrites only what is out of style, and leaves a file it cannot read as it was.
TEST(JsonStyleTest, ApplyingRewritesOnlyDocumentsOutOfStyle) {
    const fs::path root = fs::temp_directory_path() / ("slime-json-style-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "sub");
    // Binary mode stops newline translation, so the comparisons below see the exact bytes.
    auto write = [&](const fs::path& file, const std::string& text) { std::ofstream(root / file, std::ios::binary) << text; };
    auto read = [&](const fs::path& file) {
        std::ifstream in(root / file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    write("tidy.json", "{\"a\": [1, 2]}\n");
    write("sub/messy.json", "{\n \"a\": [\n  1,\n  2\n ]\n}");
    write("sub/broken.json", "{\"a\": ");
    write("sub/notes.txt", "{ not json and not looked at }");

    auto problems = slime::lint::CheckJsonStyle({root});
    // The tidy file and the .txt file give nothing. The broken one comes before the messy one
    // although it was written later, so results follow path order.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].file, root / "sub/broken.json");
    EXPECT_EQ(problems[1].file, root / "sub/messy.json");

    std::vector<slime::lint::StyleProblem> writeProblems;
    auto changed = slime::lint::ApplyJsonStyle({root}, writeProblems);
    // Only files really rewritten are returned; those that cannot be parsed go to writeProblems.
    EXPECT_EQ(changed, std::vector<fs::path>{root / "sub/messy.json"});
    ASSERT_EQ(writeProblems.size(), 1u);
    EXPECT_EQ(writeProblems[0].file, root / "sub/broken.json");
    EXPECT_EQ(read("sub/messy.json"), "{\"a\": [1, 2]}\n");
    EXPECT_EQ(read("sub/broken.json"), "{\"a\": ");
    EXPECT_EQ(read("tidy.json"), "{\"a\": [1, 2]}\n");
    // Single files are accepted as roots as well as folders.
    EXPECT_TRUE(slime::lint::CheckJsonStyle({root / "tidy.json", root / "sub/messy.json"}).empty());
    fs::remove_all(root);
}

}  // namespace
