// MPEG audio (MP3) through libmpg123's feed interface, so bytes from memory or the network work alike.
#include <mpg123.h>

#include <memory>
#include <mutex>

#include "engine/audio/AudioDecoder.hpp"

namespace puddle {

namespace {

[[noreturn]] void FailMp3(std::string_view source, const std::string& why) {
  throw AudioDecodeException("Cannot decode MP3 sound '" + std::string(source) + "': " + why + ".");
}

void EnsureLibraryReady() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });  // a no-op on current versions, required on older ones
}

}  // namespace

AudioBuffer AudioDecoder::DecodeMpeg(std::span<const std::byte> bytes, std::string_view source) {
  EnsureLibraryReady();
  int err = MPG123_OK;
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> handle(mpg123_new(nullptr, &err), mpg123_delete);
  if (!handle) FailMp3(source, "decoder unavailable");
  mpg123_handle* mh = handle.get();
  mpg123_param2(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Only float output; rate and channels stay as the stream has them.
  mpg123_format_none(mh);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i) mpg123_format2(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_open_feed(mh) != MPG123_OK) FailMp3(source, mpg123_strerror(mh));

  AudioBuffer out;
  long rate = 0;
  int channels = 0, encoding = 0;
  std::vector<float> chunk(8192);
  // Feed in pieces: the decoder copies what it is given and a single huge feed doubles memory use.
  size_t fed = 0;
  constexpr size_t kFeed = 64 * 1024;
  int badFrames = 0;
  for (;;) {
    size_t got = 0;
    int rc = mpg123_read(mh, reinterpret_cast<unsigned char*>(chunk.data()), chunk.size() * sizeof(float), &got);
    if (rc == MPG123_NEW_FORMAT) {
      mpg123_getformat(mh, &rate, &channels, &encoding);
      if (encoding != MPG123_ENC_FLOAT_32 || channels < 1 || channels > 2) FailMp3(source, "unsupported stream layout");
      if (out.sampleRate != 0 && (out.sampleRate != rate || out.channels != channels))
        FailMp3(source, "sample rate or channels change inside the stream");
      out.sampleRate = static_cast<int>(rate);
      out.channels = channels;
    }
    if (got > 0) {
      if (channels == 0) FailMp3(source, "audio before a format");
      size_t n = got / sizeof(float);
      out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
      if (static_cast<double>(out.samples.size()) > AudioDecoder::kMaxSeconds * static_cast<double>(rate) * channels)
        FailMp3(source, "longer than 10 minutes");
    }
    if (rc == MPG123_NEED_MORE) {
      if (fed >= bytes.size()) break;
      size_t n = std::min(kFeed, bytes.size() - fed);
      if (mpg123_feed(mh, reinterpret_cast<const unsigned char*>(bytes.data() + fed), n) != MPG123_OK)
        FailMp3(source, mpg123_strerror(mh));
      fed += n;
      continue;
    }
    if (rc == MPG123_DONE) break;
    if (rc == MPG123_ERR) {
      // A damaged frame in the middle of a song is skipped by the library; a stream of them is not audio.
      if (++badFrames > 16) FailMp3(source, mpg123_strerror(mh));
      continue;
    }
  }
  if (out.channels == 0 || out.samples.empty()) FailMp3(source, "no MPEG audio frames found");
  // Frames are whole; drop a dangling half frame should the decoder ever end on one.
  out.samples.resize(out.samples.size() - out.samples.size() % static_cast<size_t>(out.channels));
  return out;
}

}  // namespace puddle
