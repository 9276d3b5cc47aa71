/*
 * Both lookups scan their list from the front through FindFirst, so a duplicate further down is
 * never reached, and the message lambdas run only when nothing matches.
 */
#include "games/common/slime/SlimeColorSetData.hpp"

#include <string>

#include "games/common/ViewLookup.hpp"

namespace Quibblo::Common::Slime {

puddle::Color SlimeColorSet::operator[](SlimeParts part) const {
  return FindFirst(
             partsColorList, [part](const auto& entry) { return entry.parts == part; },
             [&] {
               return "the colour set " + std::string(puddle::EnumName(slimeColor)) + " has no colour for the part " +
                      std::string(puddle::EnumName(part));
             })
      .color;
}

const SlimeColorSet& SlimeColorSetData::Find(SlimeColor color) const {
  // The result refers into colorSetList, so it must not be kept across a change to that list.
  return FindFirst(
      colorSetList, [color](const SlimeColorSet& set) { return set.slimeColor == color; },
      [&] { return "the colour table '" + Address() + "' has no set for the colour " + std::string(puddle::EnumName(color)); });
}

}  // namespace Quibblo::Common::Slime
