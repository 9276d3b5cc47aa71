#pragma once
// The colour table: for each slime colour, the colour of every drawn part and whether the eye
// outline shows (it keeps dark slimes' eyes readable).
#include <vector>

#include "engine/content/Binding.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/common/slime/SlimeParts.hpp"

namespace Quibblo::Common::Slime {

struct SlimePartsColor {
  static void Bind(puddle::BinderOf<SlimePartsColor> auto& b) {
    b.Field("parts", &SlimePartsColor::parts);
    b.Field("color", &SlimePartsColor::color);
  }
  SlimeParts Parts() const { return parts; }
  puddle::Color Color() const { return color; }

  SlimeParts parts = SlimeParts::Body;
  puddle::Color color = puddle::Color::White();
};

struct SlimeColorSet {
  static void Bind(puddle::BinderOf<SlimeColorSet> auto& b) {
    b.Field("slimeColor", &SlimeColorSet::slimeColor);
    b.Field("partsColorList", &SlimeColorSet::partsColorList);
    b.Field("eyeOutline", &SlimeColorSet::eyeOutline);
  }
  Quibblo::Common::Slime::SlimeColor SlimeColor() const { return slimeColor; }
  const std::vector<SlimePartsColor>& PartsColorList() const { return partsColorList; }
  bool EyeOutline() const { return eyeOutline; }
  // The colour of the first entry for `part`; InvalidOperationException when the set has none.
  puddle::Color operator[](SlimeParts part) const;

  Quibblo::Common::Slime::SlimeColor slimeColor = SlimeColor::LightBlue;
  std::vector<SlimePartsColor> partsColorList;
  bool eyeOutline = false;
};

class SlimeColorSetData : public puddle::DataAsset {
 public:
  static constexpr const char* kTypeName = "Quibblo.Common.Slime.SlimeColorSetData";
  static void Bind(puddle::BinderOf<SlimeColorSetData> auto& b) { b.Field("colorSetList", &SlimeColorSetData::colorSetList); }
  const std::vector<SlimeColorSet>& ColorSetList() const { return colorSetList; }
  // The first set of `color`; InvalidOperationException when the table has none.
  const SlimeColorSet& Find(SlimeColor color) const;

  std::vector<SlimeColorSet> colorSetList;
};

}  // namespace Quibblo::Common::Slime
