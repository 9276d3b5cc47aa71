#include "games/common/slime/SlimeNameSetData.hpp"

namespace Quibblo::Common::Slime {

const SlimeNameSetData::SlimeNameSet& SlimeNameSetData::GetNameSet(SlimeType type, SlimeColor color) const {
  for (const auto& entry : slimeNameList)
    if (entry.type == type && entry.color == color) return entry;
  throw puddle::InvalidOperationException("Sequence contains no matching element: the name table '" + Address() +
                                          "' has no entry for " + std::string(puddle::EnumName(type)) + " " +
                                          std::string(puddle::EnumName(color)) + ".");
}

}  // namespace Quibblo::Common::Slime
