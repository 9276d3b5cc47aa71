#include "games/common/slime/SlimeColorSetData.hpp"

#include <string>

namespace Quibblo::Common::Slime {

puddle::Color SlimeColorSet::operator[](SlimeParts part) const {
  for (const auto& entry : partsColorList)
    if (entry.parts == part) return entry.color;
  throw puddle::InvalidOperationException("Sequence contains no matching element: the colour set " +
                                          std::string(puddle::EnumName(slimeColor)) + " has no colour for the part " +
                                          std::string(puddle::EnumName(part)) + ".");
}

const SlimeColorSet& SlimeColorSetData::Find(SlimeColor color) const {
  for (const auto& set : colorSetList)
    if (set.slimeColor == color) return set;
  throw puddle::InvalidOperationException("Sequence contains no matching element: the colour table '" + Address() +
                                          "' has no set for the colour " + std::string(puddle::EnumName(color)) + ".");
}

}  // namespace Quibblo::Common::Slime
