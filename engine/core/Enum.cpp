/*
 * Turns the source text of an enumerator list into two parallel arrays, one of names and one of
 * values, and answers lookups by scanning them in declaration order. Parse fills both arrays
 * together, so an index means the same enumerator in each, and both lookups depend on that.
 */
#include "engine/core/Enum.hpp"

#include <cctype>
#include <cstdlib>

#include "engine/core/Exception.hpp"

namespace puddle {
namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}
}  // namespace

EnumInfo EnumInfo::Parse(std::string_view typeName, std::string_view list) {
  EnumInfo info;
  info.typeName_ = std::string(typeName);
  int next = 0;
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view item = Trim(list.substr(0, comma));
    // The npos test matters: npos + 1 wraps to 0, so the last item would be parsed again forever.
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    if (item.empty()) continue;
    size_t eq = item.find('=');
    std::string_view name = Trim(item.substr(0, eq));
    int value = next;
    if (eq != std::string_view::npos) {
      std::string literal(Trim(item.substr(eq + 1)));
      char* end = nullptr;
      // Base 0 also takes hex and octal, while "1 << 2" stops at the space and throws.
      long v = std::strtol(literal.c_str(), &end, 0);
      if (end == literal.c_str() || *end != '\0') {
        throw InvalidOperationException("Enumeration " + info.typeName_ + ": value of " + std::string(name) +
                                        " must be an integer literal.");
      }
      value = static_cast<int>(v);
    }
    info.names_.emplace_back(name);
    info.values_.push_back(value);
    // "A, B = 5, C" yields 0, 5, 6.
    next = value + 1;
  }
  return info;
}

std::optional<int> EnumInfo::ValueOf(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return values_[i];
  }
  return std::nullopt;
}

std::string_view EnumInfo::NameOf(int value) const {
  // When two names share a value, the first declared wins.
  for (size_t i = 0; i < values_.size(); ++i) {
    if (values_[i] == value) return names_[i];
  }
  return {};
}

}  // namespace puddle
