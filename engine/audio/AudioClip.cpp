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

AudioBuffer AudioClip::DecodeForPlaying(std::span<const std::byte> bytes, const std::string& name) {
  return MakePlayable(AudioDecoder::Decode(bytes, name, /*allowCompact=*/true), name);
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
  return FromPlayable(DecodeForPlaying(bytes, name), name);
}

std::unique_ptr<AudioClip> AudioClip::FromBuffer(AudioBuffer decoded, const std::string& name) {
  return FromPlayable(MakePlayable(std::move(decoded), name), name);
}

std::unique_ptr<AudioClip> AudioClip::FromPlayable(AudioBuffer playable, const std::string& name) {
  CheckPlayable(playable, name);
  auto clip = std::make_unique<AudioClip>();
  clip->SetAddress(name);
  clip->channels_ = playable.channels;
  clip->frequency_ = playable.madeAtRate > 0 ? playable.madeAtRate : playable.sampleRate;
  clip->samples_ = playable.madeFrames > 0 ? playable.madeFrames : playable.Frames();
  clip->length_ = static_cast<float>(static_cast<double>(clip->samples_) / clip->frequency_);
  clip->pcm_ = std::make_shared<const AudioBuffer>(std::move(playable));
  return clip;
}

}  // namespace puddle
