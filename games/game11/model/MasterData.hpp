/*
 * Holds one audio clip for each HandbellPitch. Bind fills the table from the content data, and the
 * presenter fetches the asset through Current() and looks up the clip of the pressed bell.
 */
#pragma once
// Game 11's tuning: the note each bell rings.
#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "games/game11/model/HandbellPitch.hpp"
#include "trellin/Setting/MasterDataBase.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game11::Model {

class MasterData : public Trellin::MasterDataBase<MasterData> {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game11.Model.MasterData";
  static void Bind(puddle::BinderOf<MasterData> auto& b) {
    BindBase(b);
    b.Field("HandbellClips", &MasterData::HandbellClips);
  }

  // Keyed by pitch, not by a bell's place in the row, so the bells can be reordered freely.
  Trellin::EnumSerializableDictionary<HandbellPitch, puddle::Ref<puddle::AudioClip>> HandbellClips;
};

}  // namespace Quibblo::Game11::Model
