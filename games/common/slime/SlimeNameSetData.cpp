/*
 * Finds the entry whose kind and colour both match; the clip and written-name getters share this
 * one search.
 */
#include "games/common/slime/SlimeNameSetData.hpp"

#include "games/common/ViewLookup.hpp"

namespace Quibblo::Common::Slime {

// Returns a reference into slimeNameList, valid only until that list changes.
const SlimeNameSetData::SlimeNameSet& SlimeNameSetData::GetNameSet(SlimeType type, SlimeColor color) const {
  return FindFirst(
      slimeNameList, [&](const SlimeNameSet& entry) { return entry.type == type && entry.color == color; },
      [&] {
        return "the name table '" + Address() + "' has no entry for " + std::string(puddle::EnumName(type)) + " " +
               std::string(puddle::EnumName(color));
      });
}

}  // namespace Quibblo::Common::Slime
