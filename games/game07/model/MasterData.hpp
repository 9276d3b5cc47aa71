#pragma once
// Game 7's tuning values: its sounds and voices, how many slimes may be on the screen, the bounds
// of a new slime's launch and the colours it can have.
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "trellin/Setting/MasterDataBase.hpp"

namespace Quibblo::Game07::Model {

class MasterData : public Trellin::MasterDataBase<MasterData> {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game07.Model.MasterData";
  static void Bind(puddle::BinderOf<MasterData> auto& b) {
    BindBase(b);
    b.Field("TapSound", &MasterData::TapSound);
    b.Field("DelSound", &MasterData::DelSound);
    b.Field("SlaimeVoice", &MasterData::SlaimeVoice);
    b.Field("SlimeGame07MaxCount", &MasterData::SlimeGame07MaxCount);
    b.Field("SlimeGame07MinSpeed", &MasterData::SlimeGame07MinSpeed);
    b.Field("SLimeGame07MaxSpeed", &MasterData::SLimeGame07MaxSpeed);
    b.Field("SlaimeGame07Colors", &MasterData::SlaimeGame07Colors);
  }

  // Refuses, when the asset loads, a limit below one (the oldest slime would be taken from an empty
  // list), no voices or colours to draw from, and speed bounds the wrong way round.
  void OnAfterDeserialize() override;

  puddle::Ref<puddle::AudioClip> TapSound;                  // a new slime
  puddle::Ref<puddle::AudioClip> DelSound;                  // a touched slime
  std::vector<puddle::Ref<puddle::AudioClip>> SlaimeVoice;  // one of them half a second after a new slime
  int SlimeGame07MaxCount = 1;                              // most slimes on the screen at once
  float SlimeGame07MinSpeed = 0;                            // bounds of the launch impulse
  float SLimeGame07MaxSpeed = 0;
  std::vector<Common::Slime::SlimeColor> SlaimeGame07Colors;
};

}  // namespace Quibblo::Game07::Model
