#pragma once
// Whole-file reads for loaders: one sized read instead of a character stream (a 12 MB sound read
// through stream iterators costs tens of milliseconds at start-up).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace puddle {

// The file's bytes, or nothing when it cannot be opened or read whole.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);

}  // namespace puddle
