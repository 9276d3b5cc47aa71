/*
 * Guards the parsing of JSON text and keeps messages about it short. The depth check scans raw
 * text without recursion, so it can run before a parser that does recurse. The other functions cut
 * long content to kJsonExcerptLength and mark the cut with an ellipsis.
 */
#include "engine/content/JsonText.hpp"

namespace puddle {

// Brackets inside strings do not count. With a limit of 2, "[[[" throws at byte 2. Unbalanced
// closers are ignored, as this checks depth and not syntax.
void CheckJsonDepth(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped character cannot end the string
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > maxDepth) {
          throw JsonTextException("the JSON nests deeper than " + std::to_string(maxDepth) + " levels (at byte " +
                                  std::to_string(i) + ")");
        }
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
}

std::string ShortenJsonError(const std::string& message) {
  const std::string quoteStart = "last read: '";
  size_t from = message.find(quoteStart);
  if (from == std::string::npos) return message;
  from += quoteStart.size();
  // Takes the last quote mark, since the excerpt may contain some itself. If only the opening one
  // exists, to lies before from and the message is returned unchanged.
  size_t to = message.rfind('\'');
  if (to == std::string::npos || to < from || to - from <= kJsonExcerptLength) return message;
  return message.substr(0, from) + message.substr(from, kJsonExcerptLength) + "…" + message.substr(to);
}

namespace {

// Writes `value` into `out` until `out` holds `limit` characters; true when it all fitted. Each
// level writes at least one character, so the recursion is as shallow as the excerpt is short.
template <class J>
bool WriteJsonExcerpt(const J& value, std::string& out, size_t limit) {
  auto append = [&](const std::string& text) {
    // out never exceeds limit, so the subtraction below cannot wrap. With a limit of 6, [1,2,3,4]
    // stops at "[1,2,3".
    if (out.size() + text.size() <= limit) {
      out += text;
      return true;
    }
    out.append(text, 0, limit - out.size());
    return false;
  };
  if (out.size() >= limit) return false;
  if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& element : value) {
      if (!first && !append(",")) return false;
      first = false;
      if (!WriteJsonExcerpt(element, out, limit)) return false;
    }
    return append("]");
  }
  if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first && !append(",")) return false;
      first = false;
      if (!append(J(it.key()).dump(-1, ' ', false, J::error_handler_t::replace) + ":")) return false;
      if (!WriteJsonExcerpt(it.value(), out, limit)) return false;
    }
    return append("}");
  }
  if (value.is_string()) {
    // Only the start of a long string is copied before it is quoted.
    const auto& s = value.template get_ref<const typename J::string_t&>();
    // The cut may split a UTF-8 character; the replace handler keeps dump from throwing on it. The
    // size test after the append makes a shortened string count as incomplete.
    J head = s.substr(0, limit);
    return append(head.dump(-1, ' ', false, J::error_handler_t::replace)) && s.size() <= limit;
  }
  return append(value.dump());
}

template <class J>
std::string DescribeJsonValue(const J& value) {
  std::string excerpt;
  bool whole = WriteJsonExcerpt(value, excerpt, kJsonExcerptLength);
  if (!whole) excerpt += "…";
  if (value.is_array()) return "an array " + excerpt;
  if (value.is_object()) return "an object " + excerpt;
  if (value.is_string()) return "a string " + excerpt;
  if (value.is_number()) return "the number " + excerpt;
  return excerpt;  // true, false, null
}

}  // namespace

// The two JSON types differ in key order: the first keeps insertion order, the second sorts.
std::string DescribeJson(const nlohmann::ordered_json& value) { return DescribeJsonValue(value); }
std::string DescribeJson(const nlohmann::json& value) { return DescribeJsonValue(value); }

}  // namespace puddle
