#pragma once
// Views kept in a list are found by a key they carry (an index, an area kind), not by position:
// the first live view whose key matches, and an InvalidOperationException when none does. Lists of
// plain records (table entries) are searched the same way.
//
//   return Common::FindByIndex(slimeContainerList, slimeIndex,
//                              [&] { return "the layout " + std::to_string(index) + " has no slime"; });
#include <string>
#include <type_traits>

#include "engine/core/Exception.hpp"
#include "engine/core/Object.hpp"

namespace Quibblo::Common {
namespace detail {
template <class E>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<puddle::Ref<T>> : std::true_type {};
}  // namespace detail

// The first element for which matches(element) holds; for a list of references, the first live
// object. `missing()` says what was not found: the error reads
// "Sequence contains no matching element: <missing()>.".
template <class List, class Matches, class Describe>
auto& FindFirst(const List& list, Matches&& matches, Describe&& missing) {
  using Element = std::decay_t<decltype(*std::begin(list))>;
  for (const auto& element : list) {
    if constexpr (detail::IsRef<Element>::value) {
      if (auto* v = element.Get(); v && matches(*v)) return *v;
    } else {
      if (matches(element)) return element;
    }
  }
  throw puddle::InvalidOperationException("Sequence contains no matching element: " + std::string(missing()) + ".");
}

// The first element whose Index() is `index`; the error names the index after `missing()`.
template <class List, class Describe>
auto& FindByIndex(const List& list, int index, Describe&& missing) {
  return FindFirst(
      list, [index](const auto& v) { return v.Index() == index; },
      [&] { return std::string(missing()) + " " + std::to_string(index); });
}

}  // namespace Quibblo::Common
