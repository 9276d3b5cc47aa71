#pragma once
// One entry of the mixing table: two colours and the colour they make together.
#include <vector>

#include "engine/content/Binding.hpp"
#include "games/common/slime/SlimeColor.hpp"

namespace Quibblo::Game04::Model {

struct ColorMatrix {
  using SlimeColor = Common::Slime::SlimeColor;
  static void Bind(puddle::BinderOf<ColorMatrix> auto& b) {
    b.Field("color1", &ColorMatrix::color1);
    b.Field("color2", &ColorMatrix::color2);
    b.Field("productColor", &ColorMatrix::productColor);
  }
  SlimeColor Color1() const { return color1; }
  SlimeColor Color2() const { return color2; }
  SlimeColor ProductColor() const { return productColor; }

  // True exactly for two colours that are this entry's pair, in either order.
  bool IsTarget(const std::vector<SlimeColor>& colors) const {
    if (colors.size() != 2) return false;
    return (colors[0] == color1 && colors[1] == color2) || (colors[0] == color2 && colors[1] == color1);
  }

  SlimeColor color1 = SlimeColor::LightBlue;
  SlimeColor color2 = SlimeColor::LightBlue;
  SlimeColor productColor = SlimeColor::LightBlue;
};

}  // namespace Quibblo::Game04::Model
