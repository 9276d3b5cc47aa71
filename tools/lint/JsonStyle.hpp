#pragma once
// The one layout of every content JSON document, so that people can read and diff them: two spaces
// of indentation, and a value on one line whenever that line (with its comma) stays within the
// width, so the numbers of one vector share a line; otherwise one member or element a line. Keys
// keep their order, numbers their value, text is written as UTF-8.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace slime::lint {

struct JsonStyle {
    int width = 120;  // columns, counted in characters
    int indent = 2;
};

// `value` in the style, ending with a newline.
std::string FormatJson(const nlohmann::ordered_json& value, const JsonStyle& style = {});
// The document `text` in the style; throws nlohmann::json::parse_error when it is not JSON.
std::string FormatJsonText(std::string_view text, const JsonStyle& style = {});

struct StyleProblem {
    std::filesystem::path file;
    std::string message;  // "not in the content style" or why it cannot be read
};
// The JSON files among `paths` (folders are searched for "*.json") that are not in the style.
std::vector<StyleProblem> CheckJsonStyle(const std::vector<std::filesystem::path>& paths, const JsonStyle& style = {});
// Rewrites in the style those of `paths` that are not; returns the files it changed. Files that
// are not JSON are left alone and reported as problems.
std::vector<std::filesystem::path> ApplyJsonStyle(const std::vector<std::filesystem::path>& paths,
                                                  std::vector<StyleProblem>& problems, const JsonStyle& style = {});

}  // namespace slime::lint
