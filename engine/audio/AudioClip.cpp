#include "engine/audio/AudioClip.hpp"

#include "engine/audio/AudioDecoder.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/Resampler.hpp"

namespace puddle {

std::unique_ptr<AudioClip> AudioClip::FromBytes(std::span<const std::byte> bytes, const std::string& name) {
  return FromBuffer(AudioDecoder::Decode(bytes, name), name);
}

std::unique_ptr<AudioClip> AudioClip::FromBuffer(AudioBuffer decoded, const std::string& name) {
  if (decoded.Frames() == 0 || decoded.channels < 1 || decoded.channels > 2 || decoded.sampleRate <= 0)
    throw AudioDecodeException("Sound '" + name + "' holds no playable audio.");
  auto clip = std::make_unique<AudioClip>();
  clip->SetAddress(name);
  clip->channels_ = decoded.channels;
  clip->frequency_ = decoded.sampleRate;
  clip->samples_ = decoded.Frames();
  clip->length_ = static_cast<float>(decoded.LengthSeconds());
  clip->pcm_ = std::make_shared<const AudioBuffer>(Resampler::ToRate(std::move(decoded), AudioSystem::kSampleRate));
  return clip;
}

}  // namespace puddle
