#pragma once
// An animation clip: curves on bound properties (child path + component type + property name),
// a length, a loop flag and events that call bound methods of the animated object's components.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/Curve.hpp"

namespace puddle {

// Where a curve writes: `path` is a slash-separated child path below the animated object ("" is the
// object itself), `component` a registered component type name ("Transform", "SpriteRenderer",
// "SceneObject" for the active flag, or a game component), `property` a bound property name.
struct CurveTarget {
  std::string path;
  std::string component;
  std::string property;
  bool operator==(const CurveTarget&) const = default;
  std::string Describe() const;  // "body/eye:SpriteRenderer.color.a"
};

struct ClipCurve {
  CurveTarget target;
  bool isReference = false;  // sprite swaps step through asset addresses
  FloatCurve floats;
  ReferenceCurve references;
};

// No argument, or one int, float or string argument, as the event's method takes it.
using EventArgument = std::variant<std::monostate, int, float, std::string>;

struct AnimationEvent {
  float time = 0;
  std::string function;
  EventArgument argument;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float length, bool loop, std::vector<ClipCurve> curves, std::vector<AnimationEvent> events);

  const std::string& Name() const { return name_; }
  float Length() const { return length_; }
  bool Loop() const { return loop_; }
  const std::vector<ClipCurve>& Curves() const { return curves_; }
  const std::vector<AnimationEvent>& Events() const { return events_; }  // sorted by time

  // The time inside the clip that an unbounded playing time shows: wrapped for a looping clip,
  // held at the length otherwise.
  float SampleTime(double playingTime) const;

  // Calls `fire(event)` for every event that playback passes when it moves from `from` to `to`
  // (playing times, seconds since the clip started; to >= from), in time order, once per pass.
  // `includeFrom` also takes events exactly at `from` (the first evaluation after a start).
  // A non-looping clip ends at its length, so an event at the very end fires exactly once.
  template <class F>
  void ForEachEventBetween(double from, double to, bool includeFrom, F&& fire) const;

 private:
  std::string name_;
  float length_ = 0;
  bool loop_ = false;
  std::vector<ClipCurve> curves_;
  std::vector<AnimationEvent> events_;
};

// Reads a clip document (`*.clip.json`):
//   {"length": 1.0, "loop": false,                       (length defaults to the last key or event)
//    "curves": [{"path": "Body", "component": "Transform", "property": "localScale.y",
//                "interpolation": "smooth",               (constant | linear | smooth, per curve or key)
//                "keys": [[0, 1], {"time": 0.5, "value": 1.2, "interpolation": "linear"}, [1, 1]]},
//               {"path": "Body", "component": "puddle.SpriteRenderer", "property": "sprite",
//                "keys": [[0, "Slime/Normal/Base/Body"], [0.5, null]]}],      (asset addresses step)
//    "events": [{"time": 1.0, "function": "DispatchFromBaseEnd", "intParameter": 1}]}
//                                                        (or floatParameter / stringParameter / none)
// A clip may start from another one, so that clips that differ in a few curves say only those:
//   {"base": "SlimeMorph", "curves": [...], "events": [...]}
// It has the base's curves, each replaced by its own curve of the same path, component and property
// (its other curves are added); its own "events", "length" and "loop" replace the base's when given
// (the length otherwise stays the base's, or grows to its last key or event). The catalog loads the
// base; `base` is null for a clip without one.
// Throws AnimationContentException naming `name` and the offending entry when the document is malformed.
AnimationClip ParseAnimationClip(const nlohmann::json& doc, const std::string& name, const AnimationClip* base = nullptr);

// ---------------------------------------------------------------------------------------------

template <class F>
void AnimationClip::ForEachEventBetween(double from, double to, bool includeFrom, F&& fire) const {
  if (events_.empty() || to < from) return;
  const double length = length_;
  auto inWindow = [&](double t) { return (includeFrom ? t >= from : t > from) && t <= to; };
  if (!loop_ || length <= 0.0) {
    if (from > length || (from == length && !includeFrom)) return;
    const double end = std::min(to, length);
    for (const AnimationEvent& e : events_) {
      const double t = e.time;
      if (t > end) break;
      if (inWindow(t)) fire(e);
    }
    return;
  }
  // A looping clip passes each event once per cycle. Cap the cycles a single frame may walk
  // through so that a huge frame on a tiny clip cannot stall the game.
  constexpr long kMaxCycles = 1000;
  if (!(to / length < 1e15)) return;  // absurd times (a jump to 1e30) would overflow the pass count
  long first = static_cast<long>(std::floor(from / length));
  long last = static_cast<long>(std::floor(to / length));
  if (last - first > kMaxCycles) first = last - kMaxCycles;
  for (long k = first; k <= last; ++k) {
    const double base = static_cast<double>(k) * length;
    for (const AnimationEvent& e : events_) {
      const double t = base + e.time;
      if (t > to) break;
      if (inWindow(t)) fire(e);
    }
  }
}

}  // namespace puddle
