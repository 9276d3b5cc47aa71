// Ogg Vorbis through libvorbisfile, reading from memory.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/VorbisMemoryReader.hpp"

namespace puddle {

namespace {

// Follows fread's contract: copies what is left, up to the request, and returns whole items, so 0
// at the end of the bytes tells vorbisfile the data is over.
size_t ReadMemory(void* dst, size_t size, size_t count, void* user) {
  auto* r = static_cast<VorbisMemoryReader*>(user);
  if (size == 0) return 0;
  size_t want = size * count;
  // The subtraction cannot wrap, because this function and SeekMemory both keep pos at or below
  // the size.
  size_t n = std::min(want, r->bytes.size() - r->pos);
  std::memcpy(dst, r->bytes.data() + r->pos, n);
  r->pos += n;
  return n / size;
}

// Accepts any target from 0 to the size inclusive, since vorbisfile seeks to the very end to learn
// the length. A refused seek leaves pos where it was.
int SeekMemory(void* user, ogg_int64_t offset, int whence) {
  auto* r = static_cast<VorbisMemoryReader*>(user);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->pos)
                                          : static_cast<ogg_int64_t>(r->bytes.size());
  ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(r->bytes.size())) return -1;
  r->pos = static_cast<size_t>(target);
  return 0;
}

long TellMemory(void* user) { return static_cast<long>(static_cast<VorbisMemoryReader*>(user)->pos); }

[[noreturn]] void FailVorbis(std::string_view source, const std::string& why) {
  throw AudioDecodeException("Cannot decode Ogg Vorbis sound '" + std::string(source) + "': " + why + ".");
}

}  // namespace

// The close callback is null because the reader only views the bytes; ov_clear then has no source
// to release.
ov_callbacks VorbisMemoryReader::Callbacks() { return ov_callbacks{ReadMemory, SeekMemory, nullptr, TellMemory}; }

AudioBuffer AudioDecoder::DecodeOggVorbis(std::span<const std::byte> bytes, std::string_view source) {
  VorbisMemoryReader reader{bytes};
  OggVorbis_File file;
  int rc = ov_open_callbacks(&reader, &file, nullptr, 0, VorbisMemoryReader::Callbacks());
  if (rc < 0) FailVorbis(source, "not a Vorbis stream (error " + std::to_string(rc) + ")");
  // Made only after a successful open, since a failed one leaves nothing to clear. Being declared
  // after reader and file, it is destroyed before them, while both are still valid.
  std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> guard(&file, ov_clear);

  vorbis_info* info = ov_info(&file, -1);
  if (!info || info->channels <= 0 || info->channels > 8 || info->rate < 1000 || info->rate > 384000)
    FailVorbis(source, "unsupported stream layout");
  int channels = info->channels;
  AudioBuffer out;
  out.sampleRate = static_cast<int>(info->rate);
  // The total is negative when vorbisfile cannot tell the length; the check inside the loop then
  // enforces the limit as samples arrive.
  ogg_int64_t total = ov_pcm_total(&file, -1);
  if (total > 0 && static_cast<double>(total) > AudioDecoder::kMaxSeconds * out.sampleRate)
    FailVorbis(source, "longer than 10 minutes");
  if (total > 0) out.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(channels));

  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames == OV_HOLE) continue;  // a gap in the data: vorbisfile resynchronises by itself
    if (frames < 0) FailVorbis(source, "damaged data (error " + std::to_string(frames) + ")");
    // A chained file can change its layout from one section to the next, while the interleaving
    // below relies on one channel count throughout.
    vorbis_info* now = ov_info(&file, section);
    if (!now || now->channels != channels) FailVorbis(source, "channel count changes inside the stream");
    // vorbisfile hands out one array per channel; the buffer wants frames interleaved, so stereo
    // becomes L0 R0 L1 R1.
    for (long f = 0; f < frames; ++f)
      for (int c = 0; c < channels; ++c) out.samples.push_back(pcm[c][f]);
    if (static_cast<double>(out.samples.size()) > AudioDecoder::kMaxSeconds * out.sampleRate * channels)
      FailVorbis(source, "longer than 10 minutes");
  }
  FoldToStereo(out, channels);
  return out;
}

}  // namespace puddle
