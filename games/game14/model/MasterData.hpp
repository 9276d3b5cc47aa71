#pragma once
// Game 14's tuning values: the lowest height a rocket bursts at and how far a rocket rises a frame.
#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "trellin/Setting/MasterDataBase.hpp"

namespace Quibblo::Game14::Model {

class MasterData : public Trellin::MasterDataBase<MasterData> {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game14.Model.MasterData";
  static void Bind(puddle::BinderOf<MasterData> auto& b) {
    BindBase(b);
    b.Field("hanabiMinTouchPosY", &MasterData::hanabiMinTouchPosY);
    b.Field("SlimeGame14HanabiSpeed", &MasterData::SlimeGame14HanabiSpeed);
    b.Field("LaunchSound", &MasterData::LaunchSound);
  }

  // A rocket that rises by nothing would never burst: the asset is refused when it loads.
  void OnAfterDeserialize() override;

  float hanabiMinTouchPosY = 0;                // world units: the lowest burst height
  float SlimeGame14HanabiSpeed = 0;            // world units a rocket rises every frame (per frame, not per second)
  puddle::Ref<puddle::AudioClip> LaunchSound;  // the rockets carry their own launch sound
};

}  // namespace Quibblo::Game14::Model
