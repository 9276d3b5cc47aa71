#pragma once
// The JSON form of persistent records: each serializable field is a member named after the field,
// in declaration order; enumerations are written as their numbers. A record describes its fields
// once with a template Bind, which serves both scene documents and this writer:
//
//   struct Tutorial {
//     bool isTutorial = false;
//     template <class B> static void Bind(B& b) { b.Field("isTutorial", &Tutorial::isTutorial); }
//   };
#include <charconv>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/TypeRegistry.hpp"
#include "engine/content/JsonText.hpp"
#include "engine/core/Exception.hpp"

namespace Quibblo::Trellin {

using Json = puddle::Json;

// A stored record's JSON does not fit its type.
class RecordFormatException : public puddle::Exception {
 public:
  using puddle::Exception::Exception;
};

template <class T, class Enable = void>
struct RecordJson;  // static Json Write(const T&); static void Read(const Json&, T&) (throws RecordFormatException)

// Collects the fields a record's Bind names.
template <class T>
class RecordJsonBinder {
 public:
  struct FieldEntry {
    std::string name;
    std::function<Json(const T&)> write;
    std::function<void(const Json&, T&)> read;
  };

  template <class C, class F>
  requires std::is_base_of_v<C, T> || std::is_same_v<C, T> RecordJsonBinder& Field(std::string name, F C::*member) {
    fields.push_back({std::move(name), [member](const T& v) { return RecordJson<F>::Write(v.*member); },
                      [member](const Json& j, T& v) { RecordJson<F>::Read(j, v.*member); }});
    return *this;
  }
  // Methods and properties have no place in stored records.
  template <class... A>
  RecordJsonBinder& Method(A&&...) {
    return *this;
  }

  std::vector<FieldEntry> fields;
};

template <class T>
concept JsonRecord = std::is_class_v<T> && requires(RecordJsonBinder<T>& b) {
  T::Bind(b);
};

template <>
struct RecordJson<bool> {
  static Json Write(const bool& v) { return v; }
  static void Read(const Json& j, bool& v) {
    if (!j.is_boolean()) throw RecordFormatException("expected a bool, found " + puddle::DescribeJson(j));
    v = j.get<bool>();
  }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct RecordJson<T> {
  static Json Write(const T& v) { return v; }
  static void Read(const Json& j, T& v) {
    if (!j.is_number_integer()) throw RecordFormatException("expected an integer, found " + puddle::DescribeJson(j));
    v = j.get<T>();
  }
};

template <class T>
requires std::is_floating_point_v<T>
struct RecordJson<T> {
  static Json Write(const T& v) {
    if constexpr (std::is_same_v<T, float>) {
      // The shortest text that reads back as the same float, so 0.1f is written 0.1.
      char buffer[32];
      auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
      double widened = 0;
      std::from_chars(buffer, result.ptr, widened);
      return widened;
    } else {
      return v;
    }
  }
  static void Read(const Json& j, T& v) {
    if (!j.is_number()) throw RecordFormatException("expected a number, found " + puddle::DescribeJson(j));
    v = j.get<T>();
  }
};

template <>
struct RecordJson<std::string> {
  static Json Write(const std::string& v) { return v; }
  static void Read(const Json& j, std::string& v) {
    if (!j.is_string()) throw RecordFormatException("expected a string, found " + puddle::DescribeJson(j));
    v = j.get<std::string>();
  }
};

template <class E>
requires std::is_enum_v<E>
struct RecordJson<E> {
  static Json Write(const E& v) { return static_cast<std::underlying_type_t<E>>(v); }
  static void Read(const Json& j, E& v) {
    if (!j.is_number_integer()) throw RecordFormatException("expected an enumeration number, found " + puddle::DescribeJson(j));
    v = static_cast<E>(j.get<std::underlying_type_t<E>>());
  }
};

template <class T>
struct RecordJson<std::vector<T>> {
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(RecordJson<T>::Write(e));
    return a;
  }
  static void Read(const Json& j, std::vector<T>& v) {
    if (!j.is_array()) throw RecordFormatException("expected a list, found " + puddle::DescribeJson(j));
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) RecordJson<T>::Read(j[i], out[i]);
    v = std::move(out);
  }
};

template <JsonRecord T>
struct RecordJson<T> {
  static const std::vector<typename RecordJsonBinder<T>::FieldEntry>& Fields() {
    static const auto fields = [] {
      RecordJsonBinder<T> b;
      T::Bind(b);
      return std::move(b.fields);
    }();
    return fields;
  }
  static Json Write(const T& v) {
    const T* source = &v;
    T prepared;
    if constexpr (requires(T & t) { t.OnBeforeSerialize(); }) {
      prepared = v;
      prepared.OnBeforeSerialize();
      source = &prepared;
    }
    Json o = Json::object();
    for (const auto& f : Fields()) o[f.name] = f.write(*source);
    return o;
  }
  // Members the record does not have are ignored and missing ones keep their defaults, so a record
  // that gained or lost a field still reads its old file.
  static void Read(const Json& j, T& v) {
    if (!j.is_object()) throw RecordFormatException("expected an object, found " + puddle::DescribeJson(j));
    for (const auto& f : Fields()) {
      auto it = j.find(f.name);
      if (it == j.end()) continue;
      try {
        f.read(*it, v);
      } catch (const RecordFormatException& e) {
        throw RecordFormatException(f.name + ": " + e.what());
      }
    }
    if constexpr (requires(T & t) { t.OnAfterDeserialize(); }) v.OnAfterDeserialize();
  }
};

// Compact text: no white space between tokens; text that is not valid UTF-8 is replaced, not thrown.
inline std::string DumpCompact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace Quibblo::Trellin
