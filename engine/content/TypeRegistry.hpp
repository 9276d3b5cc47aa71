#pragma once
// The binder's definition, the registry of bound types and the document codecs of their fields
// (engine/content/FieldCodecs.hpp and the JSON library): included where types are registered,
// where a Bind is written out of line, and by code that reads or writes fields itself. A type's
// header includes only engine/content/Binding.hpp.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Enum.hpp"
#include "engine/core/Exception.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace puddle {

using Json = nlohmann::ordered_json;

// Where a read happens, for error messages, and how references are found.
class ReadContext {
 public:
  std::string document;
  std::string objectPath;
  std::string component;
  std::string field;
  // Resolves a reference value (document id number, or "Root/Child" path) to an object or component.
  std::function<Object*(const Json&)> resolveReference;
  // Loads an asset by address; throws CatalogException when unknown.
  std::function<Object*(const std::string&)> loadAsset;

  void Error(const std::string& message);
  std::string Location() const;
  const std::vector<std::string>& Errors() const { return errors_; }
  bool HasErrors() const { return !errors_.empty(); }
  void ThrowIfErrors() const;

 private:
  std::vector<std::string> errors_;
};

class WriteContext {
 public:
  // How references are written (dumps: object paths and asset addresses).
  std::function<Json(const Object*)> writeReference;
};

template <class T, class Enable = void>
struct FieldCodec;  // Read(const Json&, T&, ReadContext&) and Write(const T&, WriteContext&) -> Json

template <class T>
concept HasFieldCodec = requires(const Json& j, T& v, ReadContext& r, WriteContext& w) {
  FieldCodec<T>::Read(j, v, r);
  { FieldCodec<T>::Write(v, w) } -> std::convertible_to<Json>;
};

struct FieldInfo {
  std::string name;
  std::function<void(void*, const Json&, ReadContext&)> read;
  std::function<Json(const void*, WriteContext&)> write;
  // Animation access: numeric channels (float/int/bool 1, Vector2 2, Vector3 3, Color 4).
  int channels = 0;
  std::function<float(const void*, int)> getChannel;
  std::function<void(void*, int, float)> setChannel;
  // Object reference fields (sprites, objects, components).
  bool isReference = false;
  std::function<Object*(const void*)> getReference;
  std::function<void(void*, Object*)> setReference;
};

struct MethodInfo {
  std::string name;
  enum class Arg { None, Int, Float, String } arg = Arg::None;
  std::function<void(void*, const MethodArgument&)> call;
};

struct TypeInfo {
  enum class Kind { Component, Asset, Record };
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  Kind kind = Kind::Record;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::function<std::unique_ptr<Component>()> makeComponent;
  std::function<std::unique_ptr<DataAsset>()> makeAsset;
  std::function<void*(Object*)> erase;  // an Object of this type as the pointer the accessors take
  std::function<void(void*)> afterRead;

  const FieldInfo* FindField(std::string_view fieldName) const;
  const MethodInfo* FindMethod(std::string_view methodName) const;
};

template <class T>
class Binder {
 public:
  explicit Binder(TypeInfo& info) : info_(info) {}

  template <class C, class F>
  requires std::is_base_of_v<C, T> || std::is_same_v<C, T> Binder& Field(std::string name, F C::*member) {
    static_assert(HasFieldCodec<F>, "No field codec for this field type");
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](void* p, const Json& j, ReadContext& ctx) { FieldCodec<F>::Read(j, static_cast<T*>(p)->*member, ctx); };
    f.write = [member](const void* p, WriteContext& ctx) { return FieldCodec<F>::Write(static_cast<const T*>(p)->*member, ctx); };
    AddAccess<F>(
        f, [member](const void* p) -> const F& { return static_cast<const T*>(p)->*member; },
        [member](void* p, const F& v) { static_cast<T*>(p)->*member = v; });
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A property with a getter and setter (the setter may clean the value or mark things dirty).
  template <class C, class G, class S, class A>
  requires std::is_base_of_v<C, T> || std::is_same_v<C, T> Binder& Property(std::string name, G (C::*getter)() const,
                                                                            void (S::*setter)(A)) {
    using V = std::decay_t<G>;
    static_assert(HasFieldCodec<V>, "No field codec for this property type");
    FieldInfo f;
    f.name = std::move(name);
    f.read = [getter, setter](void* p, const Json& j, ReadContext& ctx) {
      T* t = static_cast<T*>(p);
      V v = (t->*getter)();
      FieldCodec<V>::Read(j, v, ctx);
      (t->*setter)(v);
    };
    f.write = [getter](const void* p, WriteContext& ctx) {
      return FieldCodec<V>::Write((static_cast<const T*>(p)->*getter)(), ctx);
    };
    auto holder = std::make_shared<V>();
    AddAccess<V>(
        f,
        [getter, holder](const void* p) -> const V& {
          *holder = (static_cast<const T*>(p)->*getter)();
          return *holder;
        },
        [setter](void* p, const V& v) { (static_cast<T*>(p)->*setter)(v); });
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class C>
  requires std::is_base_of_v<C, T> || std::is_same_v<C, T> Binder& Method(std::string name, void (C::*fn)()) {
    info_.methods.push_back(
        {std::move(name), MethodInfo::Arg::None, [fn](void* p, const MethodArgument&) { (static_cast<T*>(p)->*fn)(); }});
    return *this;
  }
  template <class C>
  requires std::is_base_of_v<C, T> || std::is_same_v<C, T> Binder& Method(std::string name, void (C::*fn)(int)) {
    info_.methods.push_back({std::move(name), MethodInfo::Arg::Int,
                             [fn](void* p, const MethodArgument& a) { (static_cast<T*>(p)->*fn)(ArgAs<int>(a)); }});
    return *this;
  }
  template <class C>
  requires std::is_base_of_v<C, T> || std::is_same_v<C, T> Binder& Method(std::string name, void (C::*fn)(float)) {
    info_.methods.push_back({std::move(name), MethodInfo::Arg::Float,
                             [fn](void* p, const MethodArgument& a) { (static_cast<T*>(p)->*fn)(ArgAs<float>(a)); }});
    return *this;
  }
  template <class C, class S>
  requires(std::is_base_of_v<C, T> || std::is_same_v<C, T>) &&
      (std::is_same_v<S, std::string> || std::is_same_v<S, const std::string&> ||
       std::is_same_v<S, std::string_view>)Binder& Method(std::string name, void (C::*fn)(S)) {
    info_.methods.push_back({std::move(name), MethodInfo::Arg::String,
                             [fn](void* p, const MethodArgument& a) { (static_cast<T*>(p)->*fn)(ArgAs<std::string>(a)); }});
    return *this;
  }
  // Enumeration-valued events pass their number as an int.
  template <class C, class E>
  requires(std::is_base_of_v<C, T> || std::is_same_v<C, T>) && std::is_enum_v<E> Binder& Method(std::string name,
                                                                                                void (C::*fn)(E)) {
    info_.methods.push_back({std::move(name), MethodInfo::Arg::Int, [fn](void* p, const MethodArgument& a) {
                               (static_cast<T*>(p)->*fn)(static_cast<E>(ArgAs<int>(a)));
                             }});
    return *this;
  }

 private:
  template <class A>
  static A ArgAs(const MethodArgument& a) {
    return MethodArgumentAs<A>(a);
  }

  template <class F, class Get, class Set>
  static void AddAccess(FieldInfo& f, Get get, Set set);

  TypeInfo& info_;
};

// Numeric channels of a field type, for animation.
template <class F>
struct ChannelAccess {
  static constexpr int kChannels = 0;
};
template <class F>
requires std::is_arithmetic_v<F>
struct ChannelAccess<F> {
  static constexpr int kChannels = 1;
  static float Get(const F& v, int) { return static_cast<float>(v); }
  static void Set(F& v, int, float x) {
    if constexpr (std::is_same_v<F, bool>) v = x > 0.5f;
    else if constexpr (std::is_integral_v<F>) v = static_cast<F>(std::lround(x));
    else v = static_cast<F>(x);
  }
};
template <>
struct ChannelAccess<Vector2> {
  static constexpr int kChannels = 2;
  static float Get(const Vector2& v, int c) { return c == 0 ? v.x : v.y; }
  static void Set(Vector2& v, int c, float x) { (c == 0 ? v.x : v.y) = x; }
};
template <>
struct ChannelAccess<Vector3> {
  static constexpr int kChannels = 3;
  static float Get(const Vector3& v, int c) { return c == 0 ? v.x : c == 1 ? v.y : v.z; }
  static void Set(Vector3& v, int c, float x) { (c == 0 ? v.x : c == 1 ? v.y : v.z) = x; }
};
template <>
struct ChannelAccess<Color> {
  static constexpr int kChannels = 4;
  static float Get(const Color& v, int c) { return c == 0 ? v.r : c == 1 ? v.g : c == 2 ? v.b : v.a; }
  static void Set(Color& v, int c, float x) { (c == 0 ? v.r : c == 1 ? v.g : c == 2 ? v.b : v.a) = x; }
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
template <class F, class Get, class Set>
void Binder<T>::AddAccess(FieldInfo& f, Get get, Set set) {
  if constexpr (ChannelAccess<F>::kChannels > 0) {
    f.channels = ChannelAccess<F>::kChannels;
    f.getChannel = [get](const void* p, int c) { return ChannelAccess<F>::Get(get(p), c); };
    f.setChannel = [get, set](void* p, int c, float x) {
      F v = get(p);
      ChannelAccess<F>::Set(v, c, x);
      set(p, v);
    };
  } else if constexpr (IsRef<F>::value) {
    using Target = typename IsRef<F>::Target;
    f.isReference = true;
    f.getReference = [get](const void* p) -> Object* {
      Target* t = get(p).Get();
      if constexpr (std::is_base_of_v<Object, Target>) return t;
      else return dynamic_cast<Object*>(t);
    };
    f.setReference = [set](void* p, Object* o) {
      if (!o) {
        set(p, F{});
        return;
      }
      set(p, F(dynamic_cast<Target*>(o)));
    };
  }
}

// Registered types by name and by C++ type.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  template <class T>
  TypeInfo& RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& info = Add(std::move(name), std::type_index(typeid(T)), TypeInfo::Kind::Component);
    if (info.fields.empty() && info.methods.empty()) BindInto<T>(info);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info.makeComponent = [] { return std::unique_ptr<Component>(new T()); };
    }
    info.erase = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    return info;
  }

  template <class T>
  TypeInfo& RegisterAsset(std::string name) {
    static_assert(std::is_base_of_v<DataAsset, T>);
    TypeInfo& info = Add(std::move(name), std::type_index(typeid(T)), TypeInfo::Kind::Asset);
    if (info.fields.empty() && info.methods.empty()) BindInto<T>(info);
    if constexpr (!std::is_abstract_v<T>) info.makeAsset = [] { return std::unique_ptr<DataAsset>(new T()); };
    info.erase = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    return info;
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  // The registered type of an object (its exact class).
  const TypeInfo* FindFor(const Object& object) const;
  std::vector<const TypeInfo*> All() const;

  // Whether a component answers a method name: one its type binds, or one of its INamedMethods.
  bool Binds(const Component& target, std::string_view method) const;
  // Calls a method by name on a component (bound by its type, else named by its INamedMethods);
  // false when it answers no such name.
  bool InvokeMethod(Component& target, std::string_view method, const MethodArgument& argument) const;
  // A readable type name for logs: the registered name, or the demangled C++ name.
  std::string NameOf(const Object& object) const;

  template <class T>
  static void BindInto(TypeInfo& info) {
    if constexpr (requires(Binder<T> & b) { T::Bind(b); }) {
      Binder<T> b(info);
      T::Bind(b);
    }
    if constexpr (requires(T & t) { t.OnAfterDeserialize(); }) {
      info.afterRead = [](void* p) { static_cast<T*>(p)->OnAfterDeserialize(); };
    }
  }

 private:
  TypeInfo& Add(std::string name, std::type_index type, TypeInfo::Kind kind);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// The field list of a plain record type (built once from its Bind).
template <class T>
const TypeInfo& RecordInfo() {
  static const TypeInfo info = [] {
    TypeInfo i;
    i.type = std::type_index(typeid(T));
    i.kind = TypeInfo::Kind::Record;
    TypeRegistry::BindInto<T>(i);
    return i;
  }();
  return info;
}

// Reads every member of `fields` into the object through `info`; unknown members are errors.
void ReadFields(const TypeInfo& info, void* target, const Json& fields, ReadContext& ctx);
Json WriteFields(const TypeInfo& info, const void* target, WriteContext& ctx);

}  // namespace puddle

#include "engine/content/FieldCodecs.hpp"
