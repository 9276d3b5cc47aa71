/*
 * Stores colour and alpha keys as two separate tracks, each clamped to 0..1 and sorted by time,
 * and samples both for one colour. SampleGradientKeys relies on that order, which SetKeys sets up.
 * The alpha of a colour key is not used; the result takes its alpha from the alpha track.
 */
#include "engine/render/Gradient.hpp"

#include <algorithm>

namespace puddle {

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas, GradientMode mode) : mode_(mode) {
  SetKeys(std::move(colors), std::move(alphas));
}

Gradient Gradient::TwoColors(Color from, Color to) { return Gradient({{from, 0}, {to, 1}}, {{from.a, 0}, {to.a, 1}}); }

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  for (auto& k : colors) k.time = Mathf::Clamp01(k.time);
  for (auto& k : alphas) k.time = Mathf::Clamp01(k.time);
  // Stable, so keys at the same time keep their given order and make a hard step: when blending,
  // the first applies at that time and the last just after it.
  std::stable_sort(colors.begin(), colors.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphas.begin(), alphas.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  colors_ = std::move(colors);
  alphas_ = std::move(alphas);
}

namespace {
template <class Key, class Value, class Get, class Mix>
Value SampleGradientKeys(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get, Mix mix) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      // With keys at 0.2 and 0.6, t = 0.3 holds the key at 0.6; Blend gives u = 0.1 / 0.4 = 0.25.
      if (mode == GradientMode::Fixed) return get(keys[i]);
      float span = keys[i].time - keys[i - 1].time;
      float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return mix(get(keys[i - 1]), get(keys[i]), u);
    }
  }
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  Color c = SampleGradientKeys(
      colors_, t, mode_, Color::White(), [](const GradientColorKey& k) { return k.color; },
      [](Color a, Color b, float u) { return Color::Lerp(a, b, u); });
  float a = SampleGradientKeys(
      alphas_, t, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
      [](float x, float y, float u) { return x + (y - x) * u; });
  return {c.r, c.g, c.b, a};
}

}  // namespace puddle
