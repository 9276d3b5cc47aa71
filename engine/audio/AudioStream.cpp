/*
 * Validates Ogg Vorbis bytes once, then decodes them a piece at a time for each voice.
 * FromOggVorbis opens a throwaway decoder to check the data and records channels, rate and length
 * in the shared sound. OpenReader gives each voice its own decoder and position, while a shared
 * reference keeps the sound alive. Read trusts the recorded length rather than the decoder, so
 * damaged data shortens what is heard but never the count of frames returned.
 */
#include "engine/audio/AudioStream.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioErrors.hpp"
#include "engine/audio/VorbisMemoryReader.hpp"

namespace puddle {

struct StreamedSound::Private {
  std::vector<std::byte> bytes;
  std::string name;
};

struct AudioStreamReader::Decoder {
  VorbisMemoryReader memory;
  OggVorbis_File file{};
  bool open = false;
  // Only a file that opened is cleared. FromOggVorbis sets the flag right after opening, so each
  // later fail() closes the probe as it unwinds.
  ~Decoder() {
    if (open) ov_clear(&file);
  }
};

StreamedSound::StreamedSound(Private p) : bytes_(std::move(p.bytes)), name_(std::move(p.name)) {}

std::shared_ptr<const StreamedSound> StreamedSound::FromOggVorbis(std::vector<std::byte> bytes, std::string_view name) {
  auto sound = std::make_shared<StreamedSound>(Private{std::move(bytes), std::string(name)});
  const auto fail = [&](const std::string& why) {
    throw AudioDecodeException("Cannot stream Ogg Vorbis sound '" + sound->name_ + "': " + why + ".");
  };
  AudioStreamReader::Decoder probe;
  probe.memory.bytes = sound->bytes_;
  const int rc = ov_open_callbacks(&probe.memory, &probe.file, nullptr, 0, VorbisMemoryReader::Callbacks());
  if (rc < 0) fail("not a Vorbis stream (error " + std::to_string(rc) + ")");
  probe.open = true;
  const vorbis_info* info = ov_info(&probe.file, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1000 || info->rate > 384000) {
    fail("only mono or stereo streams are played");
  }
  // Chained streams may change channel count or rate midway, while Read uses one channel count for
  // the whole sound.
  if (ov_streams(&probe.file) != 1) fail("it chains several streams");
  const ogg_int64_t total = ov_pcm_total(&probe.file, -1);
  if (total <= 0) fail("its length is unknown");
  if (static_cast<double>(total) > AudioDecoder::kMaxSeconds * static_cast<double>(info->rate)) fail("longer than 10 minutes");
  sound->channels_ = info->channels;
  sound->sampleRate_ = static_cast<int>(info->rate);
  sound->frames_ = total;
  return sound;
}

std::unique_ptr<AudioStreamReader> StreamedSound::OpenReader() const {
  return std::unique_ptr<AudioStreamReader>(new AudioStreamReader(shared_from_this()));
}

AudioStreamReader::AudioStreamReader(std::shared_ptr<const StreamedSound> sound)
    : sound_(std::move(sound)), decoder_(std::make_unique<Decoder>()) {
  decoder_->memory.bytes = sound_->bytes_;
  // The bytes were opened once already; failing now means the memory is gone bad.
  decoder_->open = ov_open_callbacks(&decoder_->memory, &decoder_->file, nullptr, 0, VorbisMemoryReader::Callbacks()) == 0;
  // A reader that failed to open still works: Read gives silence and Seek moves only the position.
  broken_ = !decoder_->open;
}

AudioStreamReader::~AudioStreamReader() = default;

int AudioStreamReader::Read(float* out, int frames) {
  const int channels = sound_->channels_;
  // With 1000 frames in the sound, position 900 and 256 asked, this is 100. A negative request
  // counts as 0.
  const int want = static_cast<int>(std::clamp<int64_t>(sound_->frames_ - position_, 0, std::max(0, frames)));
  int done = 0;
  while (done < want && !broken_) {
    float** pcm = nullptr;
    int section = 0;
    // One call may decode fewer frames than asked, hence the loop. The buffers behind pcm belong
    // to vorbisfile, so they are copied out before the next call.
    const long n = ov_read_float(&decoder_->file, &pcm, want - done, &section);
    if (n == OV_HOLE) continue;  // a gap in the data: vorbisfile finds its way again
    if (n <= 0) {
      broken_ = n < 0;  // 0 is the end of the data, earlier than its length said
      break;
    }
    float* o = out + static_cast<ptrdiff_t>(done) * channels;
    if (channels == 1) {
      std::memcpy(o, pcm[0], sizeof(float) * static_cast<size_t>(n));
    } else {
      for (long i = 0; i < n; ++i) {
        o[2 * i] = pcm[0][i];
        o[2 * i + 1] = pcm[1][i];
      }
    }
    done += static_cast<int>(n);
  }
  std::fill(out + static_cast<ptrdiff_t>(done) * channels, out + static_cast<ptrdiff_t>(want) * channels, 0.0f);
  position_ += want;
  return want;
}

void AudioStreamReader::Seek(int64_t frame) {
  position_ = std::clamp<int64_t>(frame, 0, sound_->frames_);
  // A successful seek clears an earlier decoding failure, so a looping voice tries the data again
  // on its next pass.
  if (decoder_->open) broken_ = ov_pcm_seek(&decoder_->file, position_) != 0;
}

}  // namespace puddle
