#pragma once
// Keyframed curves that animation clips are made of: float curves (positions, colours, alpha, fill,
// any bound float field) and reference curves (sprite swaps), which step from key to key.
#include <string>
#include <vector>

namespace puddle {

// How a segment goes from one key to the next. The key's own mode rules the segment that starts at it.
enum class Interpolation { Constant, Linear, Smooth };

// Parses "constant" / "linear" / "smooth"; throws AnimationContentException on anything else.
Interpolation ParseInterpolation(const std::string& text);
const char* InterpolationName(Interpolation mode);

struct Keyframe {
  float time = 0;
  float value = 0;
  Interpolation interpolation = Interpolation::Linear;
};

class FloatCurve {
 public:
  FloatCurve() = default;
  // Keys are sorted by time here; two keys at one time make a jump.
  explicit FloatCurve(std::vector<Keyframe> keys);

  // Before the first key the first value holds, after the last key the last value holds.
  float Evaluate(float time) const;
  const std::vector<Keyframe>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }

 private:
  void ComputeTangents();
  std::vector<Keyframe> keys_;
  std::vector<float> tangents_;  // slope at each key, used by smooth segments
};

struct ReferenceKey {
  float time = 0;
  std::string value;  // an asset address (a sprite) or empty for none
};

class ReferenceCurve {
 public:
  ReferenceCurve() = default;
  explicit ReferenceCurve(std::vector<ReferenceKey> keys);
  // The value of the last key at or before `time` (the first key's value before it). Null when empty.
  const std::string* Evaluate(float time) const;
  // Index of the key that Evaluate would return; -1 when empty.
  int KeyIndexAt(float time) const;
  const std::vector<ReferenceKey>& Keys() const { return keys_; }

 private:
  std::vector<ReferenceKey> keys_;
};

}  // namespace puddle
