/*
 * Reads typed values out of JSON objects and throws AnimationContentException, prefixed with the
 * caller's location text, when a value has the wrong form. Optional readers treat an explicit null
 * like an absent key, but a value of the wrong type fails instead of falling back. Callers check
 * beforehand that they hold an object, since a lookup in any other JSON value simply finds
 * nothing.
 */
#pragma once
// Small checked readers for the animation and timeline documents; every failure names where it is.
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationErrors.hpp"

namespace puddle::anim_json {

// Never returns, so the readers can use the value right after their check.
[[noreturn]] inline void Fail(const std::string& where, const std::string& what) {
  throw AnimationContentException(where + ": " + what);
}

inline std::string RequiredString(const nlohmann::json& o, const char* key, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
    Fail(where, std::string("needs a non-empty string \"") + key + "\"");
  return it->get<std::string>();
}

// Unlike RequiredString, this accepts a present but empty string and returns it as it is.
inline std::string OptionalString(const nlohmann::json& o, const char* key, const std::string& fallback,
                                  const std::string& where) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return fallback;
  if (!it->is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
  return it->get<std::string>();
}

inline float NonNegativeTime(const nlohmann::json& v, const std::string& where) {
  if (!v.is_number()) Fail(where, "a time must be a number");
  const double t = v.get<double>();
  if (!std::isfinite(t) || t < 0) Fail(where, "a time must be finite and not negative");
  return static_cast<float>(t);
}

inline double OptionalNumber(const nlohmann::json& o, const char* key, double fallback, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return fallback;
  // The type test comes first because get<double> on a non-number would throw the library's own
  // exception, without the location.
  if (!it->is_number() || !std::isfinite(it->get<double>())) Fail(where, std::string("\"") + key + "\" must be a finite number");
  return it->get<double>();
}

inline bool OptionalBool(const nlohmann::json& o, const char* key, bool fallback, const std::string& where) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return fallback;
  if (!it->is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
  return it->get<bool>();
}

}  // namespace puddle::anim_json
