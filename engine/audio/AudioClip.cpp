#include "engine/audio/AudioClip.hpp"

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/Resampler.hpp"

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
    auto stream = StreamedSound::FromOggVorbis(std::vector<std::byte>(bytes.begin(), bytes.end()), name);
    if (stream->SampleRate() == AudioSystem::kSampleRate &&
        static_cast<double>(stream->Frames()) >= kStreamFromSeconds * AudioSystem::kSampleRate) {
      return {{}, std::move(stream)};
    }
  }
  return {MakePlayable(AudioDecoder::Decode(bytes, name, /*allowCompact=*/true), name), nullptr};
}

AudioBuffer AudioClip::MakePlayable(AudioBuffer decoded, const std::string& name) {
  CheckPlayable(decoded, name);
  const int madeAtRate = decoded.sampleRate;
  const int64_t madeFrames = decoded.Frames();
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
  if (playable.stream) {
    const StreamedSound& s = *playable.stream;
    clip->channels_ = s.Channels();
    clip->frequency_ = s.SampleRate();
    clip->samples_ = s.Frames();
    clip->stream_ = std::move(playable.stream);
  } else {
    AudioBuffer& pcm = playable.pcm;
    CheckPlayable(pcm, name);
    clip->channels_ = pcm.channels;
    clip->frequency_ = pcm.madeAtRate > 0 ? pcm.madeAtRate : pcm.sampleRate;
    clip->samples_ = pcm.madeFrames > 0 ? pcm.madeFrames : pcm.Frames();
    clip->pcm_ = std::make_shared<const AudioBuffer>(std::move(pcm));
  }
  clip->length_ = static_cast<float>(static_cast<double>(clip->samples_) / clip->frequency_);
  return clip;
}

int64_t AudioClip::PlayFrames() const { return stream_ ? stream_->Frames() : pcm_->Frames(); }

}  // namespace puddle
