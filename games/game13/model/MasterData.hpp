#pragma once
// Game 13's tuning: which tower layout to build and the sounds of a tap, a fall, a landing and the
// change to the next tower.
#include "engine/audio/AudioClip.hpp"
#include "games/game13/model/TowerPattern.hpp"
#include "trellin/Setting/MasterDataBase.hpp"

namespace Quibblo::Game13::Model {

class MasterData : public Trellin::MasterDataBase<MasterData> {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game13.Model.MasterData";
  static void Bind(puddle::BinderOf<MasterData> auto& b) {
    BindBase(b);
    b.Field("pattern", &MasterData::pattern);
    b.Field("SE_TapButton", &MasterData::SE_TapButton);
    b.Field("SE_Fall", &MasterData::SE_Fall);
    b.Field("SE_FallDone", &MasterData::SE_FallDone);
    b.Field("SE_ShowTransition", &MasterData::SE_ShowTransition);
  }

  TowerPattern pattern = TowerPattern::Random;
  puddle::Ref<puddle::AudioClip> SE_TapButton;
  puddle::Ref<puddle::AudioClip> SE_Fall;
  puddle::Ref<puddle::AudioClip> SE_FallDone;
  puddle::Ref<puddle::AudioClip> SE_ShowTransition;
};

}  // namespace Quibblo::Game13::Model
