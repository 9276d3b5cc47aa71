#pragma once
// libvorbisfile reading from bytes in memory (a file's, or a download's), for the whole-sound
// decoder and for the streams that decode while they play.
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <span>

namespace puddle {

struct VorbisMemoryReader {
  std::span<const std::byte> bytes;
  size_t pos = 0;

  // Callbacks for ov_open_callbacks with a VorbisMemoryReader* as the data source.
  static ov_callbacks Callbacks();
};

}  // namespace puddle
