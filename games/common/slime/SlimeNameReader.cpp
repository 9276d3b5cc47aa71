/*
 * Turns the slime's kind and current colour into a spoken clip and plays it, either at once or as
 * a task that can be awaited. Both paths fetch the clip before they ask for the audio source, so a
 * failed lookup throws before a source is added to the object.
 */
#include "games/common/slime/SlimeNameReader.hpp"

#include "engine/core/SceneObject.hpp"
#include "trellin/Extension/AudioSourceExtensions.hpp"

namespace Quibblo::Common::Slime {

// Prefers the source already set, then one found on the object, and adds a new one last; the
// choice is kept for later calls.
puddle::AudioSource& SlimeNameReader::Source() {
  if (!audioSource) {
    auto* existing = Owner().GetComponent<puddle::AudioSource>();
    audioSource = existing ? existing : Owner().AddComponent<puddle::AudioSource>();
  }
  return *audioSource;
}

puddle::Ref<puddle::AudioClip> SlimeNameReader::GetSlimeNameAudioClip() {
  // Only the components are kept between calls; their kind and colour are read again each time.
  if (!colorRenderer_) colorRenderer_ = Owner().GetComponent<ISlimeColorRenderer>();
  if (!typeProvider_) typeProvider_ = Owner().GetComponent<ISlimeTypeProvider>();
  if (!colorRenderer_ || !typeProvider_)
    throw puddle::InvalidOperationException("SlimeNameReader on '" + Owner().Path() +
                                            "' needs a SlimeColorRenderer and a SlimeTypeProvider on the same object.");
  if (!slimeNameSetData)
    throw puddle::InvalidOperationException("SlimeNameReader on '" + Owner().Path() + "' has no name table set.");
  return slimeNameSetData->GetSlimeNameAudioClip(typeProvider_->SlimeType(), colorRenderer_->Color());
}

void SlimeNameReader::Read(float volumeScale) {
  auto clip = GetSlimeNameAudioClip();
  Source().PlayOneShot(clip, volumeScale);
}

puddle::Task<void> SlimeNameReader::ReadAsync(float volumeScale, puddle::CancellationToken token) {
  auto clip = GetSlimeNameAudioClip();
  puddle::Ref<puddle::AudioSource> source(&Source());
  auto playing = Trellin::AudioSourceExtensions::PlayOneShotAsync(source, clip, volumeScale, token);
  co_await playing;
}

}  // namespace Quibblo::Common::Slime
