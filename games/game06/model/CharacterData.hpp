#pragma once
// One character of the table the scene sets: its row, the mouth shape to read it with and its
// voice.
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "games/game06/model/Character.hpp"
#include "games/game06/model/Row.hpp"
#include "games/game06/model/Vowel.hpp"

namespace Quibblo::Game06::Model {

struct CharacterData {
  static void Bind(puddle::BinderOf<CharacterData> auto& b) {
    b.Field("row", &CharacterData::row);
    b.Field("character", &CharacterData::character);
    b.Field("vowel", &CharacterData::vowel);
    b.Field("audioClip", &CharacterData::audioClip);
  }
  Model::Row Row() const { return row; }
  Model::Character Character() const { return character; }
  Model::Vowel Vowel() const { return vowel; }
  puddle::Ref<puddle::AudioClip> AudioClip() const { return audioClip; }
  // What a button shows: the character's name.
  std::string CharacterText() const { return std::string(puddle::EnumName(character)); }

  Model::Row row = Model::Row::あ;
  Model::Character character = Model::Character::あ;
  Model::Vowel vowel = Model::Vowel::A;
  puddle::Ref<puddle::AudioClip> audioClip;
};

}  // namespace Quibblo::Game06::Model
