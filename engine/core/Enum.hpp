#pragma once
// Enumerations that know their names and values, for documents, dumps and value walks.
//   PUDDLE_ENUM(SlimeColor, LightBlue, Red, Gray = 13)      // at namespace scope
//   PUDDLE_NESTED_ENUM(TextureSize, _2 = 2, _4 = 4)          // inside a class
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace puddle {

class EnumInfo {
 public:
  // Parses "A, B = 5, C" (integer literals only), values in declaration order.
  static EnumInfo Parse(std::string_view typeName, std::string_view list);

  const std::string& TypeName() const { return typeName_; }
  const std::vector<std::string>& Names() const { return names_; }
  const std::vector<int>& Values() const { return values_; }
  std::optional<int> ValueOf(std::string_view name) const;
  // The name of a value; empty when the value is not declared.
  std::string_view NameOf(int value) const;
  bool IsDefined(int value) const { return !NameOf(value).empty(); }

 private:
  std::string typeName_;
  std::vector<std::string> names_;
  std::vector<int> values_;
};

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E e) {
  { PuddleEnumInfo(e) } -> std::same_as<const EnumInfo&>;
};

template <ReflectedEnum E>
const EnumInfo& EnumInfoOf() {
  return PuddleEnumInfo(E{});
}

template <ReflectedEnum E>
std::string_view EnumName(E value) {
  return EnumInfoOf<E>().NameOf(static_cast<int>(value));
}

}  // namespace puddle

#define PUDDLE_ENUM(Name, ...)                                                             \
  enum class Name : int { __VA_ARGS__ };                                                   \
  inline const ::puddle::EnumInfo& PuddleEnumInfo(Name) {                                  \
    static const ::puddle::EnumInfo info = ::puddle::EnumInfo::Parse(#Name, #__VA_ARGS__); \
    return info;                                                                           \
  }

#define PUDDLE_NESTED_ENUM(Name, ...)                                                      \
  enum class Name : int { __VA_ARGS__ };                                                   \
  friend const ::puddle::EnumInfo& PuddleEnumInfo(Name) {                                  \
    static const ::puddle::EnumInfo info = ::puddle::EnumInfo::Parse(#Name, #__VA_ARGS__); \
    return info;                                                                           \
  }
