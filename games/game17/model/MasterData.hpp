/*
 * Holds the audio clips that GamePresenter looks up through MasterData::Current() at each tap: one
 * is found by drum type, the other drawn at random from a list.
 */
#pragma once
// Game 17's tuning: the sound of each drum and the slime's lines.
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "games/game17/model/TaikoType.hpp"
#include "trellin/Setting/MasterDataBase.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game17::Model {

class MasterData : public Trellin::MasterDataBase<MasterData> {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game17.Model.MasterData";
  static void Bind(puddle::BinderOf<MasterData> auto& b) {
    BindBase(b);
    b.Field("TaikoSoundClips", &MasterData::TaikoSoundClips);
    b.Field("slimeVoices", &MasterData::slimeVoices);
  }

  Trellin::EnumSerializableDictionary<TaikoType, puddle::Ref<puddle::AudioClip>> TaikoSoundClips;
  // May be empty: a tapped slime then still changes shape but says nothing.
  std::vector<puddle::Ref<puddle::AudioClip>> slimeVoices;
};

}  // namespace Quibblo::Game17::Model
