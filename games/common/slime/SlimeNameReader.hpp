#pragma once
// Lets a slime say its name: the kind from its SlimeTypeProvider, the colour it shows now from its
// SlimeColorRenderer (a slime that changed colour says its new name), the clip from the name table.
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/common/slime/ISlimeColorRenderer.hpp"
#include "games/common/slime/ISlimeNameReader.hpp"
#include "games/common/slime/ISlimeTypeProvider.hpp"
#include "games/common/slime/SlimeNameSetData.hpp"

namespace Quibblo::Common::Slime {

class SlimeNameReader : public puddle::Component, public ISlimeNameReader {
 public:
  static constexpr const char* kTypeName = "Quibblo.Common.Slime.SlimeNameReader";
  static void Bind(puddle::BinderOf<SlimeNameReader> auto& b) {
    b.Field("slimeNameSetData", &SlimeNameReader::slimeNameSetData);
    b.Field("audioSource", &SlimeNameReader::audioSource);
  }

  puddle::Ref<Quibblo::Common::Slime::SlimeNameSetData> SlimeNameSetData() const { return slimeNameSetData; }
  // The spoken name for this slime's kind and current colour. InvalidOperationException when the
  // object has no colour renderer or kind provider, or the table has no entry for the pair.
  puddle::Ref<puddle::AudioClip> GetSlimeNameAudioClip();

  void Read(float volumeScale) override;
  puddle::Task<void> ReadAsync(float volumeScale, puddle::CancellationToken token) override;

  puddle::Ref<Quibblo::Common::Slime::SlimeNameSetData> slimeNameSetData;
  puddle::Ref<puddle::AudioSource> audioSource;

 private:
  puddle::AudioSource& Source();
  puddle::Ref<ISlimeColorRenderer> colorRenderer_;
  puddle::Ref<ISlimeTypeProvider> typeProvider_;
};

}  // namespace Quibblo::Common::Slime
