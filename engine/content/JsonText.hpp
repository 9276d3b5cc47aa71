#pragma once
// Reading JSON that comes from outside the program (content files, the save file, downloaded
// documents) and talking about it in messages.
//
// Every reader of JSON walks it recursively (the document builder, the field codecs, copies and
// dumps), so text nested without limit would end the program with a stack overflow. Parsing through
// ParseJsonText refuses text nested deeper than kMaxJsonDepth before anything walks it. Messages
// never carry an outside value whole: DescribeJson gives its kind and a short excerpt.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Exception.hpp"

namespace puddle {

// Our deepest document (the header menu layout) nests 19 levels.
inline constexpr int kMaxJsonDepth = 128;
// Characters of a value that a message quotes.
inline constexpr size_t kJsonExcerptLength = 40;

// Text that is not JSON, or that nests too deeply.
class JsonTextException : public Exception {
 public:
  using Exception::Exception;
};

// Throws JsonTextException when arrays and objects in `text` nest deeper than `maxDepth`. Only
// counts brackets outside strings; whether the text is valid JSON is the parser's business.
void CheckJsonDepth(std::string_view text, int maxDepth = kMaxJsonDepth);

// The JSON library's message with the text it quotes ("last read: '...'") cut to an excerpt.
std::string ShortenJsonError(const std::string& message);

// Parses `text` (throws JsonTextException naming the reason, quoting at most an excerpt).
template <class J = nlohmann::ordered_json>
J ParseJsonText(std::string_view text, int maxDepth = kMaxJsonDepth) {
  CheckJsonDepth(text, maxDepth);
  try {
    return J::parse(text);
  } catch (const typename J::exception& e) {
    throw JsonTextException(ShortenJsonError(e.what()));
  }
}

// "a string \"Game0…\"", "an array [[[[…", "an object {\"a\":1,…", "the number 3", "true", "null".
std::string DescribeJson(const nlohmann::ordered_json& value);
std::string DescribeJson(const nlohmann::json& value);

// The number in `value` as T, or nothing when it is not a number, not whole (for an integer T) or
// outside T's range. Converting such a value with the JSON library's get<T>() would be undefined
// behaviour, and an outside file can hold any number ("sortingOrder": 4e117).
template <class T, class J>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) std::optional<T> JsonNumberAs(const J& value) {
  using Limits = std::numeric_limits<T>;
  if (value.is_number_unsigned()) {
    const std::uint64_t u = value.template get<std::uint64_t>();
    if constexpr (std::is_integral_v<T>) {
      if (u > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
    }
    return static_cast<T>(u);
  }
  if (value.is_number_integer()) {
    const std::int64_t i = value.template get<std::int64_t>();
    if constexpr (std::is_integral_v<T>) {
      if constexpr (std::is_unsigned_v<T>) {
        if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
      } else {
        if (i < static_cast<std::int64_t>(Limits::min()) || i > static_cast<std::int64_t>(Limits::max())) return std::nullopt;
      }
    }
    return static_cast<T>(i);
  }
  if (!value.is_number_float()) return std::nullopt;
  const double d = value.template get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  if constexpr (std::is_integral_v<T>) {
    // [lowest, 2^digits): both ends are exact in a double for every integer type.
    if (std::floor(d) != d || d < static_cast<double>(Limits::lowest()) || d >= std::ldexp(1.0, Limits::digits)) {
      return std::nullopt;
    }
  } else {
    if (std::fabs(d) > static_cast<double>(Limits::max())) return std::nullopt;
  }
  return static_cast<T>(d);
}

}  // namespace puddle
