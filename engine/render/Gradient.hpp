#pragma once
// A colour gradient: colour keys and alpha keys over 0..1, blended linearly or held ("fixed").
#include "engine/core/Enum.hpp"
#include <vector>

#include "engine/core/Math.hpp"

namespace puddle {

struct GradientColorKey {
  Color color;
  float time = 0;
};
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};
PUDDLE_ENUM(GradientMode, Blend, Fixed)

class Gradient {
 public:
  Gradient() = default;  // white, opaque everywhere
  Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas, GradientMode mode = GradientMode::Blend);
  static Gradient TwoColors(Color from, Color to);

  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  const std::vector<GradientColorKey>& ColorKeys() const { return colors_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphas_; }
  GradientMode Mode() const { return mode_; }
  void SetMode(GradientMode mode) { mode_ = mode; }

  // t outside 0..1 is clamped.
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colors_;
  std::vector<GradientAlphaKey> alphas_;
  GradientMode mode_ = GradientMode::Blend;
};

}  // namespace puddle
