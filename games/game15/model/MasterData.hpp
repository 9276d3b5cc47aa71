#pragma once
// Game 15's tuning: the kind of every new slime (or Random), the sounds of a wipe and the jingle
// of a clean slime.
#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "games/game15/model/SlimeType.hpp"
#include "trellin/Setting/MasterDataBase.hpp"

namespace Quibblo::Game15::Model {

class MasterData : public Trellin::MasterDataBase<MasterData> {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game15.Model.MasterData";
  static void Bind(puddle::BinderOf<MasterData> auto& b) {
    BindBase(b);
    b.Field("type", &MasterData::type);
    b.Field("TapSound", &MasterData::TapSound);
    b.Field("SE_CleanUp", &MasterData::SE_CleanUp);
    b.Field("ME_ShowFinish", &MasterData::ME_ShowFinish);
  }

  SlimePattern type = SlimePattern::Random;
  puddle::Ref<puddle::AudioClip> TapSound;
  puddle::Ref<puddle::AudioClip> SE_CleanUp;
  puddle::Ref<puddle::AudioClip> ME_ShowFinish;
};

}  // namespace Quibblo::Game15::Model
