#pragma once
// Walking the values of an enumeration in ascending numeric order, with wrap-around.
#include <algorithm>
#include <vector>

#include "engine/core/Enum.hpp"

namespace Quibblo::Trellin::EnumUtility {

template <puddle::ReflectedEnum TEnum>
std::vector<TEnum> GetValues() {
  std::vector<int> numbers = puddle::EnumInfoOf<TEnum>().Values();
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::vector<TEnum> out;
  for (int n : numbers) out.push_back(static_cast<TEnum>(n));
  return out;
}

template <puddle::ReflectedEnum TEnum>
bool IsDefined(TEnum value) {
  return puddle::EnumInfoOf<TEnum>().IsDefined(static_cast<int>(value));
}

// The next value; after the last comes the first. A value outside the enumeration gives the first.
template <puddle::ReflectedEnum TEnum>
TEnum Next(TEnum value) {
  auto values = GetValues<TEnum>();
  auto it = std::find(values.begin(), values.end(), value);
  if (it == values.end() || ++it == values.end()) return values.front();
  return *it;
}

// The previous value; before the first comes the last. A value outside the enumeration gives the last.
template <puddle::ReflectedEnum TEnum>
TEnum Previous(TEnum value) {
  auto values = GetValues<TEnum>();
  auto it = std::find(values.begin(), values.end(), value);
  if (it == values.end() || it == values.begin()) return values.back();
  return *(it - 1);
}

}  // namespace Quibblo::Trellin::EnumUtility
