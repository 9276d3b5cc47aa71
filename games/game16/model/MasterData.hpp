#pragma once
// Game 16's tuning: which kind each new slime is (or Random), the paint colour and finishing line
// of each kind, and the tap and slide-in sounds.
#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Math.hpp"
#include "games/game16/model/SlimeType.hpp"
#include "trellin/Setting/MasterDataBase.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game16::Model {

class MasterData : public Trellin::MasterDataBase<MasterData> {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game16.Model.MasterData";
  static void Bind(puddle::BinderOf<MasterData> auto& b) {
    BindBase(b);
    b.Field("type", &MasterData::type);
    b.Field("PaintColor", &MasterData::PaintColor);
    b.Field("CompleteVoice", &MasterData::CompleteVoice);
    b.Field("TapSound", &MasterData::TapSound);
    b.Field("SE_ShowTransition", &MasterData::SE_ShowTransition);
  }

  SlimeTypeDev type = SlimeTypeDev::Random;
  Trellin::EnumSerializableDictionary<SlimeType, puddle::Color> PaintColor;
  // A kind without a line stays silent when it is finished.
  Trellin::EnumSerializableDictionary<SlimeType, puddle::Ref<puddle::AudioClip>> CompleteVoice;
  puddle::Ref<puddle::AudioClip> TapSound;
  puddle::Ref<puddle::AudioClip> SE_ShowTransition;
};

}  // namespace Quibblo::Game16::Model
