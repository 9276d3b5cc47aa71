/*
 * Lays JSON documents out in one fixed style and either reports the files that differ or rewrites
 * them. Text is parsed into an ordered_json, which keeps members in document order, and Write then
 * decides value by value what stays on one line. Checking and rewriting take the same path:
 * JsonFiles expands folders, Formatted reads and lays out one file, and the result is compared
 * with the text from disk. A file that fails becomes a StyleProblem and the loop goes on to the
 * next.
 */
#include "tools/lint/JsonStyle.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace slime::lint {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// Characters, not bytes: a line of Japanese text is as wide as it looks.
int Columns(std::string_view text) {
    // UTF-8 continuation bytes look like 10xxxxxx, so counting the other bytes counts characters:
    // a three-byte kana adds 1, not 3.
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Text stays raw UTF-8; invalid UTF-8 throws rather than being replaced, so nothing is lost.
std::string Scalar(const ordered_json& value) { return value.dump(); }

// Builds the one-line form of a whole subtree, however wide it gets; Write measures it and drops
// it when it does not fit.
std::string Inline(const ordered_json& value) {
    if (value.is_object()) {
        if (value.empty()) return "{}";
        std::string out = "{";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) out += ", ";
            first = false;
            // The key goes through Scalar too, so quotes and escapes in it come out as they do in
            // a string value.
            out += Scalar(ordered_json(key)) + ": " + Inline(member);
        }
        return out + "}";
    }
    if (value.is_array()) {
        if (value.empty()) return "[]";
        std::string out = "[";
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ", ";
            first = false;
            out += Inline(element);
        }
        return out + "]";
    }
    return Scalar(value);
}

// `column` is where the value starts; one column is kept for the comma that may follow it.
void Write(const ordered_json& value, int indent, int column, const JsonStyle& style, std::string& out) {
    std::string one = Inline(value);
    const bool container = value.is_object() || value.is_array();
    // With width 120, a value starting at column 100 may take 19 columns: 119 is below 120 and
    // leaves room for the comma, while 20 columns would break it. Scalars and empty containers
    // have nothing to break, so they are written even past the width.
    if (!container || value.empty() || column + Columns(one) < style.width) {
        out += one;
        return;
    }
    const std::string pad(static_cast<size_t>(indent + style.indent), ' ');
    const int inner = indent + style.indent;
    out += value.is_object() ? "{\n" : "[\n";
    bool first = true;
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (!first) out += ",\n";
            first = false;
            // The name is part of the line its value starts on: at inner indent 2, "size" with its
            // quotes, colon and space takes 8 columns, so the value is measured from column 10.
            const std::string name = Scalar(ordered_json(key)) + ": ";
            out += pad + name;
            Write(member, inner, inner + Columns(name), style, out);
        }
    } else {
        for (const auto& element : value) {
            if (!first) out += ",\n";
            first = false;
            out += pad;
            Write(element, inner, inner, style, out);
        }
    }
    // The closing bracket lines up with the line that opened the value. No newline follows,
    // because the caller may still add a comma.
    out += "\n" + std::string(static_cast<size_t>(indent), ' ') + (value.is_object() ? "}" : "]");
}

std::vector<fs::path> JsonFiles(const std::vector<fs::path>& paths) {
    std::vector<fs::path> files;
    for (const auto& path : paths) {
        if (fs::is_directory(path)) {
            for (const auto& entry : fs::recursive_directory_iterator(path)) {
                if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
            }
        } else {
            // A path given directly is taken whatever its extension. One that does not exist also
            // lands here and is reported later as unreadable.
            files.push_back(path);
        }
    }
    // Directory iteration has no fixed order; sorting keeps the output the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

bool ReadText(const fs::path& file, std::string& text) {
    // Binary mode keeps line endings as stored, so a document with \r\n differs from the formatted
    // text.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// The file's text in the style, or false with a problem when it cannot be read or parsed.
bool Formatted(const fs::path& file, const JsonStyle& style, std::string& text, std::string& formatted,
               std::vector<StyleProblem>& problems) {
    if (!ReadText(file, text)) {
        problems.push_back({file, "cannot be read"});
        return false;
    }
    try {
        formatted = FormatJsonText(text, style);
        return true;
    } catch (const std::exception& e) {
        problems.push_back({file, std::string("cannot be formatted: ") + e.what()});
        return false;
    }
}

}  // namespace

std::string FormatJson(const ordered_json& value, const JsonStyle& style) {
    std::string out;
    Write(value, 0, 0, style, out);
    return out + "\n";
}

std::string FormatJsonText(std::string_view text, const JsonStyle& style) { return FormatJson(ordered_json::parse(text), style); }

std::vector<StyleProblem> CheckJsonStyle(const std::vector<fs::path>& paths, const JsonStyle& style) {
    std::vector<StyleProblem> problems;
    for (const auto& file : JsonFiles(paths)) {
        std::string text, formatted;
        // The whole text is compared, so a missing final newline alone is enough to be reported.
        if (Formatted(file, style, text, formatted, problems) && text != formatted) {
            problems.push_back({file, "is not in the content style (tools/lint/JsonStyle.hpp; content-format --write fixes it)"});
        }
    }
    return problems;
}

std::vector<fs::path> ApplyJsonStyle(const std::vector<fs::path>& paths, std::vector<StyleProblem>& problems,
                                     const JsonStyle& style) {
    std::vector<fs::path> changed;
    for (const auto& file : JsonFiles(paths)) {
        std::string text, formatted;
        if (!Formatted(file, style, text, formatted, problems) || text == formatted) continue;
        // Beside the file, then over it: a failed write leaves the document as it was.
        fs::path temporary = file;
        // The suffix follows the full name, as in X.json.formatting: the rename stays within one
        // folder, and a folder search for ".json" does not pick the temporary up.
        temporary += ".formatting";
        std::error_code error;
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << formatted;
            // Closing flushes what is still buffered, so a full disk shows in the stream state
            // tested next.
            out.close();
            if (!out) error = std::make_error_code(std::errc::io_error);
        }
        if (!error) fs::rename(temporary, file, error);
        if (error) {
            fs::remove(temporary, error);
            problems.push_back({file, "cannot be written"});
            continue;
        }
        changed.push_back(file);
    }
    return changed;
}

}  // namespace slime::lint
