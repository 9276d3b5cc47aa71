#pragma once
// File helpers for the bakers. Outputs are written to a temporary file and renamed into place,
// so an interrupted bake never leaves a half-written atlas or clip that looks finished.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace slime::bake {

std::string ReadTextFile(const std::filesystem::path& path);
std::vector<std::uint8_t> ReadBinaryFile(const std::filesystem::path& path);
void WriteFileAtomically(const std::filesystem::path& path, const void* data, size_t size);
void WriteTextFileAtomically(const std::filesystem::path& path, const std::string& text);
// Touches a stamp file that tells the build system a step has completed.
void WriteStamp(const std::filesystem::path& path);

}  // namespace slime::bake
