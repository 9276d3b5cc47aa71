#pragma once
// Game 10's tuning: the colours a set of balloons draws from, each colour's call, and the two
// sounds of a pop.
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "trellin/Setting/MasterDataBase.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game10::Model {

class MasterData : public Trellin::MasterDataBase<MasterData> {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game10.Model.MasterData";
  static void Bind(puddle::BinderOf<MasterData> auto& b) {
    BindBase(b);
    b.Field("slimeColors", &MasterData::slimeColors);
    b.Field("SlimeVoice", &MasterData::SlimeVoice);
    b.Field("SE_TapButton", &MasterData::SE_TapButton);
    b.Field("SE_BrokenBalloon", &MasterData::SE_BrokenBalloon);
  }

  // At least as many as there are balloons, each colour once, so that no set repeats a colour.
  std::vector<Common::Slime::SlimeColor> slimeColors;
  Trellin::EnumSerializableDictionary<Common::Slime::SlimeColor, puddle::Ref<puddle::AudioClip>> SlimeVoice;
  puddle::Ref<puddle::AudioClip> SE_TapButton;
  puddle::Ref<puddle::AudioClip> SE_BrokenBalloon;
};

}  // namespace Quibblo::Game10::Model
