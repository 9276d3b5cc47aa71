/*
 * Evaluates keyframed curves: float curves blend between two neighbouring keys, and reference
 * curves hold the last key reached. Both constructors sort their keys once, which the binary
 * searches at evaluation time depend on. A float curve also computes one slope per key at
 * construction, so evaluation changes nothing and needs no earlier call.
 */
#include "engine/anim/Curve.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationErrors.hpp"

namespace puddle {

Interpolation ParseInterpolation(const std::string& text) {
  if (text == "constant") return Interpolation::Constant;
  if (text == "linear") return Interpolation::Linear;
  if (text == "smooth") return Interpolation::Smooth;
  throw AnimationContentException("unknown interpolation \"" + text + "\" (expected constant, linear or smooth)");
}

const char* InterpolationName(Interpolation mode) {
  switch (mode) {
    case Interpolation::Constant: return "constant";
    case Interpolation::Linear: return "linear";
    case Interpolation::Smooth: return "smooth";
  }
  return "linear";
}

// The sort is stable so that keys sharing a time keep their given order, which decides the side of
// a jump each belongs to. Tangents are computed from neighbours and so must follow the sort.
FloatCurve::FloatCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  ComputeTangents();
}

// Automatic tangents (centred differences), flattened at local extremes and at the ends so that a
// smooth segment never overshoots its keys: a squash that peaks at 1.2 shows 1.2, not 1.25.
void FloatCurve::ComputeTangents() {
  const size_t n = keys_.size();
  // The first and last key keep slope 0, as does every key of a curve with fewer than three.
  tangents_.assign(n, 0.0f);
  for (size_t i = 1; i + 1 < n; ++i) {
    const Keyframe& p = keys_[i - 1];
    const Keyframe& k = keys_[i];
    const Keyframe& q = keys_[i + 1];
    const float dl = k.value - p.value;
    const float dr = q.value - k.value;
    if (dl * dr <= 0.0f) continue;  // extreme or flat: zero slope
    const float span = q.time - p.time;
    if (span <= 0.0f) continue;
    float slope = (q.value - p.value) / span;
    // Keep the Hermite segment monotone on both sides (Fritsch-Carlson limit).
    const float left = k.time - p.time > 0 ? dl / (k.time - p.time) : slope;
    const float right = q.time - k.time > 0 ? dr / (q.time - k.time) : slope;
    // Keys (0,0), (1,1), (2,10) give a centred slope of 5 at the middle key, but side slopes of 1
    // and 9, so it is cut to 3.
    const float limit = 3.0f * std::min(std::fabs(left), std::fabs(right));
    if (std::fabs(slope) > limit) slope = std::copysign(limit, slope);
    tangents_[i] = slope;
  }
}

float FloatCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // First key strictly after `time`; the segment starts one before it.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  // For a numeric time the early returns leave it between the first and last key, so hi is at
  // least 1 and below the size. At an inner jump lo is the later key: with (0,0), (1,2), (1,5),
  // (2,5), time 1 gives 5.
  const size_t hi = static_cast<size_t>(it - keys_.begin());
  const size_t lo = hi - 1;
  const Keyframe& a = keys_[lo];
  const Keyframe& b = keys_[hi];
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  const float u = (time - a.time) / span;
  switch (a.interpolation) {
    case Interpolation::Constant: return a.value;
    case Interpolation::Linear: return a.value + (b.value - a.value) * u;
    case Interpolation::Smooth: {
      // Cubic Hermite weights. Slopes are per unit of time while u runs from 0 to 1, hence the
      // factor span on both tangents.
      const float u2 = u * u, u3 = u2 * u;
      const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u;
      const float h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
      return h00 * a.value + h10 * span * tangents_[lo] + h01 * b.value + h11 * span * tangents_[hi];
    }
  }
  return a.value;
}

ReferenceCurve::ReferenceCurve(std::vector<ReferenceKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const ReferenceKey& a, const ReferenceKey& b) { return a.time < b.time; });
}

// With keys at 0.5, 1 and 1, time 0.2 gives 0 and time 1 gives 2, the later of the two equal keys.
int ReferenceCurve::KeyIndexAt(float time) const {
  if (keys_.empty()) return -1;
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const ReferenceKey& k) { return t < k.time; });
  if (it == keys_.begin()) return 0;
  return static_cast<int>(it - keys_.begin()) - 1;
}

// The pointer refers into this curve's keys and must not outlive them. Null means no keys at all,
// while an empty string is a key that asks for no asset.
const std::string* ReferenceCurve::Evaluate(float time) const {
  const int i = KeyIndexAt(time);
  return i < 0 ? nullptr : &keys_[static_cast<size_t>(i)].value;
}

}  // namespace puddle
