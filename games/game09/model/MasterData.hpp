#pragma once
// Game 9's tuning: the food pictures, the level-up jingle, the sound of the slide to the next
// stage, and the three numbers of a stage.
#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "engine/render/Texture.hpp"
#include "games/game09/model/FoodType.hpp"
#include "trellin/Setting/MasterDataBase.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game09::Model {

class MasterData : public Trellin::MasterDataBase<MasterData> {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game09.Model.MasterData";
  static void Bind(puddle::BinderOf<MasterData> auto& b) {
    BindBase(b);
    b.Field("FoodSprites", &MasterData::FoodSprites);
    b.Field("ME_LevelUp", &MasterData::ME_LevelUp);
    b.Field("SE_ShowTransition", &MasterData::SE_ShowTransition);
    b.Field("DefaultSlimeLevel", &MasterData::DefaultSlimeLevel);
    b.Field("MaxSlimeLevel", &MasterData::MaxSlimeLevel);
    b.Field("NeedFoodCount", &MasterData::NeedFoodCount);
  }

  Trellin::EnumSerializableDictionary<FoodType, puddle::Ref<puddle::Sprite>> FoodSprites;
  puddle::Ref<puddle::AudioClip> ME_LevelUp;
  puddle::Ref<puddle::AudioClip> SE_ShowTransition;
  int DefaultSlimeLevel = 1;
  int MaxSlimeLevel = 10;
  int NeedFoodCount = 3;
};

}  // namespace Quibblo::Game09::Model
