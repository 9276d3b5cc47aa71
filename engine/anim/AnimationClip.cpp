/*
 * Turns a JSON clip document into an AnimationClip and maps playing time onto time inside the
 * clip. ParseAnimationClip starts from copies of the base's curves and events when there is a
 * base, lets ParseCurve and ParseEvent read the document's own entries over them, and settles
 * length and loop last. The helpers are handed a text that says where they are in the document, so
 * that an error names the clip and the offending entry, down to the key.
 */
#include "engine/anim/AnimationClip.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationErrors.hpp"
#include "engine/anim/JsonRead.hpp"
#include "engine/content/JsonText.hpp"

namespace puddle {

std::string CurveTarget::Describe() const {
  return (path.empty() ? std::string("(self)") : path) + ":" + component + "." + property;
}

AnimationClip::AnimationClip(std::string name, float length, bool loop, std::vector<ClipCurve> curves,
                             std::vector<AnimationEvent> events)
    : name_(std::move(name)), length_(length), loop_(loop), curves_(std::move(curves)), events_(std::move(events)) {
  // ForEachEventBetween stops at the first event past its window, so the order by time has to
  // hold. The stable sort keeps events of equal time in the order they were given.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

float AnimationClip::SampleTime(double playingTime) const {
  if (playingTime <= 0.0 || length_ <= 0.0f) return 0.0f;
  if (!loop_) return static_cast<float>(std::min<double>(playingTime, length_));
  // With length 2, a playing time of 5 shows 1. A time of exactly 4 shows 0, so a loop goes back
  // to its start pose and does not show the pose at its length; a one-shot clip at 5 stays at 2.
  double t = std::fmod(playingTime, static_cast<double>(length_));
  return static_cast<float>(t);
}

namespace {

using anim_json::Fail;
using anim_json::NonNegativeTime;

Interpolation InterpolationAt(const nlohmann::json& o, const std::string& where, Interpolation fallback) {
  // A missing field yields the fallback's own name, so the default takes the same path through
  // ParseInterpolation as a written mode.
  const std::string text = anim_json::OptionalString(o, "interpolation", InterpolationName(fallback), where);
  try {
    return ParseInterpolation(text);
  } catch (const AnimationContentException& e) {
    Fail(where, e.what());
  }
}

ClipCurve ParseCurve(const nlohmann::json& c, const std::string& where) {
  if (!c.is_object()) Fail(where, "a curve must be an object");
  ClipCurve curve;
  curve.target.path = anim_json::OptionalString(c, "path", "", where);
  curve.target.component = anim_json::RequiredString(c, "component", where);
  curve.target.property = anim_json::RequiredString(c, "property", where);
  const std::string whereCurve = where + " (" + curve.target.Describe() + ")";
  const Interpolation defaultMode = InterpolationAt(c, whereCurve, Interpolation::Linear);
  auto keysIt = c.find("keys");
  // ParseAnimationClip reads the last key of the returned curve to find the clip's length, so an
  // empty key list must not get through.
  if (keysIt == c.end() || !keysIt->is_array() || keysIt->empty()) Fail(whereCurve, "a curve needs a non-empty \"keys\" array");
  std::vector<Keyframe> floats;
  std::vector<ReferenceKey> refs;
  bool sawFloat = false, sawRef = false;
  for (size_t i = 0; i < keysIt->size(); ++i) {
    const nlohmann::json& k = (*keysIt)[i];
    const std::string whereKey = whereCurve + " key " + std::to_string(i);
    float time = 0;
    const nlohmann::json* value = nullptr;
    Interpolation mode = defaultMode;
    if (k.is_array() && k.size() == 2) {
      time = NonNegativeTime(k[0], whereKey);
      value = &k[1];
    } else if (k.is_object()) {
      auto t = k.find("time");
      auto v = k.find("value");
      if (t == k.end() || v == k.end()) Fail(whereKey, "a key needs \"time\" and \"value\"");
      time = NonNegativeTime(*t, whereKey);
      value = &*v;
      mode = InterpolationAt(k, whereKey, defaultMode);
    } else {
      Fail(whereKey, "a key is [time, value] or {\"time\", \"value\"}");
    }
    if (value->is_number() || value->is_boolean()) {
      const float v = value->is_boolean() ? (value->get<bool>() ? 1.0f : 0.0f) : value->get<float>();
      // Checked after the narrowing to float: 1e39 is a finite double but beyond what a float
      // holds.
      if (!std::isfinite(v)) Fail(whereKey, "the value is not a finite number");
      floats.push_back({time, v, mode});
      sawFloat = true;
    } else if (value->is_string() || value->is_null()) {
      // A null value is a key too: it is stored as an empty address and makes the curve a
      // reference curve.
      refs.push_back({time, value->is_null() ? std::string() : value->get<std::string>()});
      sawRef = true;
    } else {
      Fail(whereKey, "a key value is a number, a bool or an asset address");
    }
  }
  if (sawFloat && sawRef) Fail(whereCurve, "a curve mixes numbers and asset addresses");
  curve.isReference = sawRef;
  if (sawRef) curve.references = ReferenceCurve(std::move(refs));
  else curve.floats = FloatCurve(std::move(floats));
  return curve;
}

AnimationEvent ParseEvent(const nlohmann::json& e, const std::string& where) {
  if (!e.is_object()) Fail(where, "an event must be an object");
  AnimationEvent ev;
  auto t = e.find("time");
  if (t == e.end()) Fail(where, "an event needs a \"time\"");
  ev.time = NonNegativeTime(*t, where);
  ev.function = anim_json::RequiredString(e, "function", where);
  int given = 0;
  if (auto p = e.find("intParameter"); p != e.end()) {
    // Even 1.0 is turned down here, because nlohmann stores it as a floating-point number; an
    // integer too large for an int is an error as well.
    auto number = p->is_number_integer() ? JsonNumberAs<int>(*p) : std::nullopt;
    if (!number) Fail(where, "\"intParameter\" must be an integer in range");
    ev.argument = *number;
    ++given;
  }
  if (auto p = e.find("floatParameter"); p != e.end()) {
    if (!p->is_number()) Fail(where, "\"floatParameter\" must be a number");
    ev.argument = p->get<float>();
    ++given;
  }
  if (auto p = e.find("stringParameter"); p != e.end()) {
    if (!p->is_string()) Fail(where, "\"stringParameter\" must be a string");
    ev.argument = p->get<std::string>();
    ++given;
  }
  // With none given, the argument stays std::monostate.
  if (given > 1) Fail(where, "an event takes at most one of intParameter, floatParameter, stringParameter");
  return ev;
}

}  // namespace

AnimationClip ParseAnimationClip(const nlohmann::json& doc, const std::string& name, const AnimationClip* base) {
  const std::string where = "clip \"" + name + "\"";
  if (!doc.is_object()) Fail(where, "the document must be a JSON object");
  if (doc.contains("base") && base == nullptr) Fail(where, "a clip with a \"base\" is read through the catalog");
  std::vector<ClipCurve> curves;
  std::vector<AnimationEvent> events;
  if (base) {
    curves = base->Curves();
    events = base->Events();
  }
  // Without an own "length", the base's length is a floor: over a base of length 1, own keys up to
  // 0.5 leave it at 1, and a key at 1.5 makes it 1.5.
  float latest = base ? base->Length() : 0;
  if (auto c = doc.find("curves"); c != doc.end()) {
    if (!c->is_array()) Fail(where, "\"curves\" must be an array");
    for (size_t i = 0; i < c->size(); ++i) {
      ClipCurve own = ParseCurve((*c)[i], where + " curve " + std::to_string(i));
      latest = std::max(latest, own.isReference ? own.references.Keys().back().time : own.floats.Keys().back().time);
      // The search also covers curves added earlier from this document, so the later of two
      // entries with the same target wins. The last key of a replaced entry of this document still
      // counts in latest.
      auto same = std::find_if(curves.begin(), curves.end(), [&](const ClipCurve& k) { return k.target == own.target; });
      if (same != curves.end()) *same = std::move(own);
      else curves.push_back(std::move(own));
    }
  }
  if (auto e = doc.find("events"); e != doc.end()) {
    if (!e->is_array()) Fail(where, "\"events\" must be an array");
    // Own events replace the base's as a whole, so an empty array gives a clip without events.
    events.clear();
    for (size_t i = 0; i < e->size(); ++i) {
      events.push_back(ParseEvent((*e)[i], where + " event " + std::to_string(i)));
      latest = std::max(latest, events.back().time);
    }
  }
  float length = latest;
  if (auto l = doc.find("length"); l != doc.end()) length = NonNegativeTime(*l, where + " length");
  // Runs over inherited events too: a base event at 1 with an own length of 0.5 is an error. Keys
  // past the length are accepted.
  for (const AnimationEvent& ev : events)
    if (ev.time > length)
      Fail(where, "event \"" + ev.function + "\" at " + std::to_string(ev.time) + " lies after the clip's length");
  bool loop = base ? base->Loop() : false;
  if (auto l = doc.find("loop"); l != doc.end()) {
    if (!l->is_boolean()) Fail(where, "\"loop\" must be true or false");
    loop = l->get<bool>();
  }
  return AnimationClip(name, length, loop, std::move(curves), std::move(events));
}

}  // namespace puddle
