#pragma once
// Field and method binding: every component, data-asset and record type describes its fields once,
//
//   static void Bind(puddle::BinderOf<SlimeView> auto& b) {
//     b.Field("slimeSpeed", &SlimeView::slimeSpeed);
//     b.Method("DispatchToBaseEnd", &SlimeView::DispatchToBaseEnd);
//   }
//
// and that one description serves documents (load), dumps (write), animation (typed channels) and
// animation events / timeline signals (methods by name). Base classes offer a template
// `template <class T> static void BindBase(puddle::Binder<T>& b)` that derived Binds call.
//
// This header only declares the binder: a type's header stays free of the document codecs and the
// JSON library, and its Bind (a template) is compiled where the type is registered, which includes
// engine/content/TypeRegistry.hpp. A Bind written out of line (`static void Bind(Binder<T>& b);`)
// includes that header in its .cpp.
#include <concepts>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Enum.hpp"
#include "engine/core/Exception.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"

namespace puddle {

template <class T>
class Binder;
class ReadContext;
class WriteContext;
struct FieldInfo;
struct TypeInfo;

// The binder of type T's fields and methods (the parameter of T's Bind).
template <class B, class T>
concept BinderOf = std::same_as<B, Binder<T>>;

using MethodArgument = std::variant<std::monostate, int, float, std::string>;

// A component whose callable names are set per instance, in its own fields, besides the methods its
// type binds (a generic receiver of timeline signals and animation events). Signals, events and the
// content lint find these names like bound methods.
class INamedMethods {
 public:
  virtual ~INamedMethods() = default;
  virtual bool AnswersMethod(std::string_view name) const = 0;
  virtual void CallNamedMethod(std::string_view name, const MethodArgument& argument) = 0;
};

// A signal's or event's argument as the type a method takes (numbers and text convert leniently,
// a missing argument is the type's zero).
template <class A>
A MethodArgumentAs(const MethodArgument& a) {
  if constexpr (std::is_same_v<A, std::string>) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&a)) return std::to_string(*f);
    return {};
  } else if constexpr (std::is_enum_v<A>) {
    return static_cast<A>(MethodArgumentAs<int>(a));
  } else {
    if (auto* i = std::get_if<int>(&a)) return static_cast<A>(*i);
    if (auto* f = std::get_if<float>(&a)) return static_cast<A>(*f);
    if (auto* s = std::get_if<std::string>(&a)) return static_cast<A>(std::atof(s->c_str()));
    return A{};
  }
}

}  // namespace puddle
