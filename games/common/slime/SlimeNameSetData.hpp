/*
 * Holds a flat list of entries and answers lookups by kind and colour together. GetNameSet does
 * the search, and the clip and name getters pick one field from the entry it returns, so they fail
 * in the same way when a pair is missing.
 */
#pragma once
// The name table: for each slime kind and colour, the written name and the spoken name.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/common/slime/SlimeType.hpp"

namespace Quibblo::Common::Slime {

class SlimeNameSetData : public puddle::DataAsset {
 public:
  static constexpr const char* kTypeName = "Quibblo.Common.Slime.SlimeNameSetData";

  // One row of the table. Nothing here enforces one row per pair; a later duplicate is simply
  // never found.
  struct SlimeNameSet {
    static void Bind(puddle::BinderOf<SlimeNameSet> auto& b) {
      b.Field("type", &SlimeNameSet::type);
      b.Field("color", &SlimeNameSet::color);
      b.Field("audioClipName", &SlimeNameSet::audioClipName);
      b.Field("name", &SlimeNameSet::name);
    }
    SlimeType Type() const { return type; }
    SlimeColor Color() const { return color; }
    puddle::Ref<puddle::AudioClip> AudioClipName() const { return audioClipName; }
    const std::string& Name() const { return name; }

    // These defaults are a real key: a row whose kind and colour are left unset answers for Normal
    // and LightBlue.
    SlimeType type = SlimeType::Normal;
    SlimeColor color = SlimeColor::LightBlue;
    // The clip reference itself, not a string with its name.
    puddle::Ref<puddle::AudioClip> audioClipName;
    std::string name;
  };

  static void Bind(puddle::BinderOf<SlimeNameSetData> auto& b) { b.Field("slimeNameList", &SlimeNameSetData::slimeNameList); }
  const std::vector<SlimeNameSet>& SlimeNameList() const { return slimeNameList; }

  // The first entry of the pair; InvalidOperationException when the table has none.
  const SlimeNameSet& GetNameSet(SlimeType type, SlimeColor color) const;
  // A missing pair throws, but a row without a clip gives back its empty reference.
  puddle::Ref<puddle::AudioClip> GetSlimeNameAudioClip(SlimeType type, SlimeColor color) const {
    return GetNameSet(type, color).audioClipName;
  }
  // Refers to the string inside the row, so copy it if the table may change.
  const std::string& GetSlimeName(SlimeType type, SlimeColor color) const { return GetNameSet(type, color).name; }

  std::vector<SlimeNameSet> slimeNameList;
};

}  // namespace Quibblo::Common::Slime
