#pragma once
// Plays one of a slime's voice clips, picked uniformly at random.
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/common/slime/ISlimeVoicePlayer.hpp"

namespace Quibblo::Common::Slime {

class SlimeVoicePlayer : public puddle::Component, public ISlimeVoicePlayer {
 public:
  static constexpr const char* kTypeName = "Quibblo.Common.Slime.SlimeVoicePlayer";
  static void Bind(puddle::BinderOf<SlimeVoicePlayer> auto& b) {
    b.Field("audioClipVoiceList", &SlimeVoicePlayer::audioClipVoiceList);
    b.Field("audioSource", &SlimeVoicePlayer::audioSource);
  }
  const std::vector<puddle::Ref<puddle::AudioClip>>& AudioClipVoiceList() const { return audioClipVoiceList; }

  // ArgumentOutOfRangeException when the list is empty (nothing is played).
  void PlayAtRandom() override;
  puddle::Task<void> PlayAtRandomAsync(puddle::CancellationToken token) override;

  std::vector<puddle::Ref<puddle::AudioClip>> audioClipVoiceList;
  puddle::Ref<puddle::AudioSource> audioSource;

 private:
  puddle::Ref<puddle::AudioClip> PickClip() const;
  puddle::AudioSource& Source();
};

}  // namespace Quibblo::Common::Slime
