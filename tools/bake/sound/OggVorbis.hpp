#pragma once
// Ogg Vorbis for the baked clips (libvorbisenc at build time; the game decodes with libvorbisfile).
// Encoding is deterministic: the same clip and serial number give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/bake/sound/AudioClip.hpp"

namespace slime::bake {

// `quality` is Vorbis's -0.1 .. 1 (0.4 is about 128 kbit/s for stereo music).
std::vector<std::uint8_t> EncodeOggVorbis(const AudioClip& clip, float quality, std::uint32_t serial);
// Throws BakeError naming `origin` for anything that is not a Vorbis stream.
AudioClip DecodeOggVorbis(const std::vector<std::uint8_t>& bytes, const std::string& origin);

}  // namespace slime::bake
