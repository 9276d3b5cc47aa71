/*
 * Turns sound bytes or decoded PCM into clips that hold either 16-bit PCM at the mixer's rate or a
 * compressed stream. Ready-made clips are prepared first and then installed. A deferred clip keeps
 * its preparing function in pending_ and runs it at the first getter call, or through a reload job
 * whose second step settles the clip. Install fills the mutable fields from const methods, which
 * is how a getter can complete the clip.
 */
#include "engine/audio/AudioClip.hpp"

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/Resampler.hpp"
#include "engine/core/Log.hpp"

namespace puddle {

namespace {

void CheckPlayable(const AudioBuffer& pcm, const std::string& name) {
  if (pcm.Frames() == 0 || pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate <= 0)
    throw AudioDecodeException("Sound '" + name + "' holds no playable audio.");
}

}  // namespace

PlayableSound AudioClip::PrepareForPlaying(std::span<const std::byte> bytes, const std::string& name) {
  // Short files (effects, voices) are decoded without a look: they cannot hold that much music.
  constexpr size_t kTooSmallToStream = 32 * 1024;
  if (AudioDecoder::Detect(bytes) == AudioFormat::OggVorbis && bytes.size() >= kTooSmallToStream) {
    // The stream decodes long after this call, so it gets its own copy of the borrowed bytes.
    auto stream = StreamedSound::FromOggVorbis(std::vector<std::byte>(bytes.begin(), bytes.end()), name);
    // Streams bypass the resampler, so one at another rate, or one shorter than the limit, is
    // dropped here and the original bytes are decoded whole below.
    if (stream->SampleRate() == AudioSystem::kSampleRate &&
        static_cast<double>(stream->Frames()) >= kStreamFromSeconds * AudioSystem::kSampleRate) {
      return {{}, std::move(stream)};
    }
  }
  return {MakePlayable(AudioDecoder::Decode(bytes, name, /*allowCompact=*/true), name), nullptr};
}

AudioBuffer AudioClip::MakePlayable(AudioBuffer decoded, const std::string& name) {
  CheckPlayable(decoded, name);
  // Noted before resampling changes both: a one-second sound of 22050 frames at 22050 Hz still
  // reports those numbers afterwards.
  const int madeAtRate = decoded.sampleRate;
  const int64_t madeFrames = decoded.Frames();
  // The resampler needs float samples. A compacted sound already at the mixer's rate stays 16-bit
  // and skips the round trip.
  if (decoded.sampleRate != AudioSystem::kSampleRate) decoded.Expand();
  AudioBuffer pcm = Resampler::ToRate(std::move(decoded), AudioSystem::kSampleRate);
  pcm.Compact();
  pcm.madeAtRate = madeAtRate;
  pcm.madeFrames = madeFrames;
  return pcm;
}

std::unique_ptr<AudioClip> AudioClip::FromBytes(std::span<const std::byte> bytes, const std::string& name) {
  return FromPlayable(PrepareForPlaying(bytes, name), name);
}

std::unique_ptr<AudioClip> AudioClip::FromBuffer(AudioBuffer decoded, const std::string& name) {
  return FromPlayable({MakePlayable(std::move(decoded), name), nullptr}, name);
}

std::unique_ptr<AudioClip> AudioClip::FromPlayable(PlayableSound playable, const std::string& name) {
  auto clip = std::make_unique<AudioClip>();
  clip->SetAddress(name);
  clip->Install(std::move(playable), name);
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::Deferred(std::function<PlayableSound()> prepare, const std::string& name) {
  auto clip = std::make_unique<AudioClip>();
  clip->SetAddress(name);
  clip->pending_ = std::move(prepare);
  return clip;
}

void AudioClip::Install(PlayableSound playable, const std::string& name) const {
  if (playable.stream) {
    // Refers to the stream object, not to the pointer, so it stays valid when the pointer is moved
    // into stream_.
    const StreamedSound& s = *playable.stream;
    channels_ = s.Channels();
    frequency_ = s.SampleRate();
    samples_ = s.Frames();
    stream_ = std::move(playable.stream);
  } else {
    AudioBuffer& pcm = playable.pcm;
    CheckPlayable(pcm, name);
    channels_ = pcm.channels;
    // A buffer without recorded origins (0) is described by its own rate and length.
    frequency_ = pcm.madeAtRate > 0 ? pcm.madeAtRate : pcm.sampleRate;
    samples_ = pcm.madeFrames > 0 ? pcm.madeFrames : pcm.Frames();
    pcm_ = std::make_shared<const AudioBuffer>(std::move(pcm));
  }
  length_ = static_cast<float>(static_cast<double>(samples_) / frequency_);
}

namespace {

// A deferred clip's sound, or the error that kept it from being made.
struct PreparedOrFailed {
  PlayableSound playable;
  std::string error;
};

// Turns an exception into text, so that a failure on a worker can be carried to Settle and logged
// there.
PreparedOrFailed PrepareCatching(const std::function<PlayableSound()>& prepare) {
  PreparedOrFailed result;
  try {
    result.playable = prepare();
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  return result;
}

}  // namespace

void AudioClip::Settle(PlayableSound playable, std::string error) const {
  // Cleared before the outcome is known, so a failed sound is not tried again at each getter; its
  // length then stays 0 and its PCM null.
  pending_ = nullptr;
  if (error.empty()) {
    try {
      Install(std::move(playable), Address());
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  if (!error.empty()) Log::Error("Sound '" + Address() + "' cannot be played: " + error);
}

const AudioClip& AudioClip::Ready() const {
  if (pending_) {
    PreparedOrFailed made = PrepareCatching(pending_);
    Settle(std::move(made.playable), std::move(made.error));
  }
  return *this;
}

Asset::ReloadJob AudioClip::PrepareReload() {
  if (!pending_) return {};
  // The job works on its own copy of the function and leaves the clip's fields alone; only the
  // step it returns touches the clip.
  return [prepare = pending_, clip = Ref<AudioClip>(this)]() -> ReloadStep {
    auto made = std::make_shared<PreparedOrFailed>(PrepareCatching(prepare));
    return [made, clip] {
      // Unloaded meanwhile, or used (and so made ready) before the worker was done: nothing to do.
      if (AudioClip* c = clip.Get(); c != nullptr && c->pending_) c->Settle(std::move(made->playable), std::move(made->error));
    };
  };
}

// Differs from Samples(), which counts at the original rate. A clip that failed to decode gives 0.
int64_t AudioClip::PlayFrames() const {
  const AudioClip& c = Ready();
  if (c.stream_) return c.stream_->Frames();
  return c.pcm_ ? c.pcm_->Frames() : 0;
}

}  // namespace puddle
