/*
 * Reads whole files into memory and writes outputs by way of a temporary file next to the target.
 * The text and stamp writers both end in WriteFileAtomically.
 */
#include "tools/bake/common/Files.hpp"

#include <fstream>
#include <sstream>

#include "tools/bake/common/BakeError.hpp"

namespace slime::bake {

namespace fs = std::filesystem;

std::string ReadTextFile(const fs::path& path) {
    // Binary mode keeps line endings and zero bytes as they are; ReadBinaryFile relies on that.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BakeError("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::uint8_t> ReadBinaryFile(const fs::path& path) {
    const std::string text = ReadTextFile(path);
    return {text.begin(), text.end()};
}

void WriteFileAtomically(const fs::path& path, const void* data, size_t size) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    fs::path temp = path;
    // Appends to the full name, so a.ogg becomes a.ogg.part in the same directory and the rename
    // stays within one file system.
    temp += ".part";
    {
        // The inner scope closes the stream before the file is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw BakeError("cannot write " + temp.string());
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) throw BakeError("write failed for " + temp.string());
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) throw BakeError("cannot move " + temp.string() + " into place: " + ec.message());
}

void WriteTextFileAtomically(const fs::path& path, const std::string& text) {
    WriteFileAtomically(path, text.data(), text.size());
}

void WriteStamp(const fs::path& path) { WriteTextFileAtomically(path, "done\n"); }

}  // namespace slime::bake
