/*
 * Sends a clip, given directly or looked up by catalog address, to one audio source as a one-shot;
 * with no source, nothing plays.
 */
#include "trellin/Component/AudioDispatcher.hpp"

#include "engine/content/Catalog.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/SceneObject.hpp"

namespace Quibblo::Trellin {

void AudioDispatcher::Bind(puddle::Binder<AudioDispatcher>& b) {
  b.Field("audioSource", &AudioDispatcher::audioSource);
  // Content events use the name PlayAudioClip but reach the address version, because they carry a
  // string.
  b.Method("PlayAudioClip", &AudioDispatcher::PlayAudioClipByAddress);
}

void AudioDispatcher::Awake() {
  if (!audioSource) audioSource = Owner().GetComponent<puddle::AudioSource>();
}

void AudioDispatcher::PlayAudioClip(puddle::Ref<puddle::AudioClip> clip) {
  if (puddle::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip, 1.0f);
}

void AudioDispatcher::PlayAudioClipByAddress(const std::string& address) {
  PlayAudioClip(puddle::Catalog::Current().LoadRef<puddle::AudioClip>(address));
}

}  // namespace Quibblo::Trellin
