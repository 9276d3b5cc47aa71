/*
 * Converts between JSON and C++ values through one FieldCodec specialisation per kind of type,
 * each with a Read and a Write. Lists, maps and records call the codecs of their parts, so the
 * compiler assembles the reader for a nested type from these pieces. Read reports a mismatch to
 * the context and returns instead of throwing, so the caller can go on to other fields and must
 * check for errors afterwards. The context also carries the current field name, which lists and
 * enumeration maps extend for their parts and then restore, and the callbacks that load assets and
 * turn references into objects or text.
 */
#pragma once
// How each field type reads from and writes to documents.
//   numbers, bools, strings · enumerations by name (numbers accepted) · Vector2 [x, y] ·
//   Vector3 [x, y, z] · Color "#RRGGBB" / "#RRGGBBAA" or [r, g, b, a] · Rect [x, y, w, h] ·
//   lists as arrays · records (types with Bind) as objects · enumeration-keyed maps as objects ·
//   Ref<asset> as an address string · Ref<object or component> as a document id or "Root/Child" path.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/content/JsonText.hpp"
#include "engine/core/SceneObject.hpp"

namespace puddle {

namespace detail {
std::string JsonTypeName(const Json& j);
bool ParseHexColor(const std::string& text, Color& out);
std::string FormatHexColor(const Color& c);
// The reference codec passes PickTarget as pick, which turns the object found into the one the
// field wants. The codec assigns nothing when this returns null.
Object* ResolveReferenceFor(const Json& j, ReadContext& ctx, bool wantSceneObject, const std::function<Object*(Object*)>& pick);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& v, ReadContext& ctx) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j != 0;
    else ctx.Error("expected a bool, found " + detail::JsonTypeName(j));
  }
  static Json Write(const bool& v, WriteContext&) { return v; }
};

// bool counts as arithmetic in C++, so the constraint leaves it to the codec above.
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
  static void Read(const Json& j, T& v, ReadContext& ctx) {
    if (!j.is_number()) {
      ctx.Error("expected a number, found " + detail::JsonTypeName(j));
      return;
    }
    // The JSON can hold numbers that T cannot, such as 300 for an 8-bit integer, so the conversion
    // may come back empty. The value then keeps what it had.
    if (auto number = JsonNumberAs<T>(j)) {
      v = *number;
    } else if constexpr (std::is_integral_v<T>) {
      ctx.Error("expected an integer in range, found " + DescribeJson(j));
    } else {
      ctx.Error("expected a number in range, found " + DescribeJson(j));
    }
  }
  static Json Write(const T& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& v, ReadContext& ctx) {
    if (j.is_string()) v = j.get<std::string>();
    else ctx.Error("expected a string, found " + detail::JsonTypeName(j));
  }
  static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <ReflectedEnum E>
struct FieldCodec<E> {
  static void Read(const Json& j, E& v, ReadContext& ctx) {
    const EnumInfo& info = EnumInfoOf<E>();
    if (j.is_string()) {
      auto value = info.ValueOf(j.get<std::string>());
      if (!value) {
        ctx.Error("'" + j.get<std::string>() + "' is not a value of " + info.TypeName());
        return;
      }
      v = static_cast<E>(*value);
    } else if (j.is_number_integer()) {
      auto number = JsonNumberAs<int>(j);
      if (!number) {
        ctx.Error("expected a name of " + info.TypeName() + ", found " + DescribeJson(j));
        return;
      }
      // The number is not compared with the named values. Write gives a value without a name back
      // as a number, so it survives being written and read again.
      v = static_cast<E>(*number);
    } else {
      ctx.Error("expected a name of " + info.TypeName() + ", found " + detail::JsonTypeName(j));
    }
  }
  static Json Write(const E& v, WriteContext&) {
    auto name = EnumName(v);
    if (name.empty()) return static_cast<int>(v);
    return std::string(name);
  }
};

template <>
struct FieldCodec<Vector2> {
  static void Read(const Json& j, Vector2& v, ReadContext& ctx) {
    // The elements are tested first because get<float>() throws on anything that is not a number.
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) v = {j[0].get<float>(), j[1].get<float>()};
    else ctx.Error("expected [x, y], found " + DescribeJson(j));
  }
  static Json Write(const Vector2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
  // Two numbers are enough and set z to 0, so a caller that needs another default must correct it
  // afterwards, as the scale in a document does.
  static void Read(const Json& j, Vector3& v, ReadContext& ctx) {
    if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
      for (const auto& e : j) {
        if (!e.is_number()) {
          ctx.Error("expected [x, y, z], found " + DescribeJson(j));
          return;
        }
      }
      v = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    } else {
      ctx.Error("expected [x, y, z], found " + DescribeJson(j));
    }
  }
  static Json Write(const Vector3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& v, ReadContext& ctx) {
    if (j.is_string()) {
      if (!detail::ParseHexColor(j.get<std::string>(), v))
        ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + DescribeJson(j));
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
      for (const auto& e : j) {
        if (!e.is_number()) {
          ctx.Error("expected [r, g, b, a], found " + DescribeJson(j));
          return;
        }
      }
      // The numbers are taken as they stand, without scaling, and a missing alpha becomes 1: [1,
      // 0.5, 0] gives (1, 0.5, 0, 1).
      v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    } else {
      ctx.Error("expected a colour, found " + DescribeJson(j));
    }
  }
  // Writes text whichever form was read, so a colour given as an array comes back as a string.
  static Json Write(const Color& v, WriteContext&) { return detail::FormatHexColor(v); }
};

template <>
struct FieldCodec<Rect> {
  static void Read(const Json& j, Rect& v, ReadContext& ctx) {
    if (j.is_array() && j.size() == 4) v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    else ctx.Error("expected [x, y, width, height], found " + DescribeJson(j));
  }
  static Json Write(const Rect& v, WriteContext&) { return Json::array({v.x, v.y, v.width, v.height}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  // The new list replaces the old one whole; nothing is merged by index. An element that fails to
  // read keeps its default value and its place, so the indexes in later messages still match the
  // document.
  static void Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error("expected a list, found " + detail::JsonTypeName(j));
      return;
    }
    std::vector<T> out(j.size());
    // Saved because the name is built afresh for each element. In a list of lists called rows, the
    // first entry of the second row is reported as "rows[1][0]".
    std::string field = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.field = field + "[" + std::to_string(i) + "]";
      FieldCodec<T>::Read(j[i], out[i], ctx);
    }
    ctx.field = field;
    v = std::move(out);
  }
  static Json Write(const std::vector<T>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
    return a;
  }
};

// An enumeration-keyed table: {"Red": value, ...}.
template <ReflectedEnum K, class V>
struct FieldCodec<std::map<K, V>> {
  // Replaces the whole table, so keys the document leaves out are gone afterwards, not kept from
  // the defaults.
  static void Read(const Json& j, std::map<K, V>& m, ReadContext& ctx) {
    if (!j.is_object()) {
      ctx.Error("expected a table keyed by " + EnumInfoOf<K>().TypeName() + ", found " + detail::JsonTypeName(j));
      return;
    }
    std::map<K, V> out;
    std::string field = ctx.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
      auto key = EnumInfoOf<K>().ValueOf(it.key());
      // Set before the key is checked, so an unknown key is named too, as in "prices.Red".
      ctx.field = field + "." + it.key();
      if (!key) {
        ctx.Error("'" + it.key() + "' is not a value of " + EnumInfoOf<K>().TypeName());
        // An unknown key adds no entry, while a known key gets one even if its value then fails to
        // read.
        continue;
      }
      FieldCodec<V>::Read(it.value(), out[static_cast<K>(*key)], ctx);
    }
    ctx.field = field;
    m = std::move(out);
  }
  static Json Write(const std::map<K, V>& m, WriteContext& ctx) {
    Json o = Json::object();
    for (const auto& [k, v] : m) o[std::string(EnumName(k))] = FieldCodec<V>::Write(v, ctx);
    return o;
  }
};

template <class T>
struct FieldCodec<std::map<std::string, T>> {
  static void Read(const Json& j, std::map<std::string, T>& m, ReadContext& ctx) {
    if (!j.is_object()) {
      ctx.Error("expected an object, found " + detail::JsonTypeName(j));
      return;
    }
    std::map<std::string, T> out;
    // Any key is accepted here, and the finished table replaces the old one.
    for (auto it = j.begin(); it != j.end(); ++it) FieldCodec<T>::Read(it.value(), out[it.key()], ctx);
    m = std::move(out);
  }
  static Json Write(const std::map<std::string, T>& m, WriteContext& ctx) {
    Json o = Json::object();
    for (const auto& [k, v] : m) o[k] = FieldCodec<T>::Write(v, ctx);
    return o;
  }
};

// Records: plain types with a static Bind.
template <class T>
requires(!std::is_base_of_v<Object, T> && requires(Binder<T> & b) { T::Bind(b); }) struct FieldCodec<T> {
  // Reads straight into v, unlike lists and maps, which fill a fresh container first. Inside a
  // list, v is therefore a newly made element.
  static void Read(const Json& j, T& v, ReadContext& ctx) {
    if (!j.is_object()) {
      ctx.Error("expected an object, found " + detail::JsonTypeName(j));
      return;
    }
    std::string field = ctx.field;
    ReadFields(RecordInfo<T>(), &v, j, ctx);
    ctx.field = field;
  }
  static Json Write(const T& v, WriteContext& ctx) {
    // The hook runs only if the record declares it and may change the record, although Write takes
    // it as const. A record with this hook must therefore not be a truly const object.
    if constexpr (requires(T & t) { t.OnBeforeSerialize(); }) const_cast<T&>(v).OnBeforeSerialize();
    return WriteFields(RecordInfo<T>(), &v, ctx);
  }
};

// Covers two cases chosen at compile time. Asset references are loaded by address during Read; the
// others are looked up among objects, so the objects they name must already exist. A JSON null
// clears the reference in both.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if constexpr (std::is_base_of_v<Asset, T>) {
      if (!j.is_string()) {
        ctx.Error("expected an asset address, found " + detail::JsonTypeName(j));
        return;
      }
      // Unset when the document builder has no catalog.
      if (!ctx.loadAsset) {
        ctx.Error("assets cannot be loaded here");
        return;
      }
      try {
        Object* o = ctx.loadAsset(j.get<std::string>());
        T* t = dynamic_cast<T*>(o);
        // Also true when the loader returned null, since dynamic_cast of null gives null.
        if (!t) {
          ctx.Error("asset '" + j.get<std::string>() + "' is not of the expected kind");
          return;
        }
        v = Ref<T>(t);
      } catch (const std::exception& e) {
        // A failed load becomes an error on this field, so the remaining fields are still read.
        ctx.Error(e.what());
      }
    } else {
      constexpr bool wantObject = std::is_same_v<T, SceneObject>;
      Object* o = detail::ResolveReferenceFor(j, ctx, wantObject, [](Object* found) -> Object* { return PickTarget(found); });
      // With no object found, the reference keeps its earlier value.
      if (o) v = Ref<T>(detail::CastObject<T>(o));
    }
  }
  static Json Write(const Ref<T>& v, WriteContext& ctx) {
    T* t = v.Get();
    if (!t) return nullptr;
    const Object* o;
    // T may be an interface that does not derive from Object; the object behind it then has to be
    // found by a runtime cast.
    if constexpr (std::is_base_of_v<Object, T>) o = t;
    else o = dynamic_cast<const Object*>(t);
    return ctx.writeReference ? ctx.writeReference(o) : Json(nullptr);
  }

 private:
  static Object* PickTarget(Object* found);
};

// Lets a document name either an object or a component. For a component type, "Slime/Body" finds
// the object Body and then that component on it; for SceneObject, the id of a component gives its
// owner. Null means the object found has nothing of type T.
template <class T>
Object* FieldCodec<Ref<T>>::PickTarget(Object* found) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    if (auto* so = dynamic_cast<SceneObject*>(found)) return so;
    if (auto* c = dynamic_cast<Component*>(found)) return &c->Owner();
    return nullptr;
  } else {
    if (auto* so = dynamic_cast<SceneObject*>(found)) {
      T* t = so->GetComponent<T>();
      if (!t) return nullptr;
      if constexpr (std::is_base_of_v<Object, T>) return t;
      else return dynamic_cast<Object*>(t);
    }
    if (dynamic_cast<T*>(found)) return found;
    return nullptr;
  }
}

}  // namespace puddle
