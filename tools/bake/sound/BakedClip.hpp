#pragma once
// Where a baked clip goes and in what form. Music is written as Ogg Vorbis (the game streams it);
// any other clip is Ogg Vorbis when that is at most half the size of its WAV, WAV otherwise (a
// clip of a few milliseconds is mostly codec headers). A clip's address has one file: writing one
// form removes the other.
#include <filesystem>
#include <string>

#include "tools/bake/sound/AudioClip.hpp"

namespace slime::bake {

enum class ClipKind { Music, Other };

// Writes <outDir>/<address>.ogg or .wav and returns the path written.
std::filesystem::path WriteBakedClip(const std::filesystem::path& outDir, const std::string& address, const AudioClip& clip,
                                     ClipKind kind);
// The file of `address` below `dir` (.ogg or .wav), or an empty path.
std::filesystem::path FindBakedClip(const std::filesystem::path& dir, const std::string& address);
// Reads a baked .wav or .ogg.
AudioClip ReadBakedClip(const std::filesystem::path& path);
bool IsBakedClipFile(const std::filesystem::path& path);

}  // namespace slime::bake
