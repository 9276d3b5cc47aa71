#pragma once
// The record types the persistent store may hold. Each registers once, at start-up, under the
// namespace-qualified name and assembly that its stored "typeName" carries, e.g.
//   PersistentRecordTypes::Register<Tutorial>("Quibblo.Top.Model.Tutorial", "Quibblo.Top");
// which the file names "Quibblo.Top.Model.Tutorial, Quibblo.Top, Version=0.0.0.0, Culture=neutral,
// PublicKeyToken=null".
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "trellin/Core/RecordJson.hpp"

namespace Quibblo::Trellin {

struct PersistentRecordType {
  std::type_index type = std::type_index(typeid(void));
  std::string fullName;  // namespace-qualified
  std::string assembly;
  std::string assemblyQualifiedName;
  std::function<std::shared_ptr<void>()> create;
  std::function<std::shared_ptr<void>(const void*)> copy;
  std::function<Json(const void*)> write;
  std::function<std::shared_ptr<void>(const Json&)> read;  // throws RecordFormatException
};

class PersistentRecordTypes {
 public:
  template <JsonRecord T>
  requires std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>
  static const PersistentRecordType& Register(std::string fullName, std::string assembly) {
    PersistentRecordType t;
    t.type = std::type_index(typeid(T));
    t.fullName = std::move(fullName);
    t.assembly = std::move(assembly);
    t.assemblyQualifiedName = t.fullName + ", " + t.assembly + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    t.create = [] { return std::make_shared<T>(); };
    t.copy = [](const void* v) { return std::make_shared<T>(*static_cast<const T*>(v)); };
    t.write = [](const void* v) { return RecordJson<T>::Write(*static_cast<const T*>(v)); };
    t.read = [](const Json& j) {
      auto v = std::make_shared<T>();
      RecordJson<T>::Read(j, *v);
      return std::shared_ptr<void>(v);
    };
    return Add(std::move(t));
  }

  // Null when the type was never registered.
  static const PersistentRecordType* Find(std::type_index type);
  // By the stored "typeName"; the version part is not compared, so a later build reads old files.
  static const PersistentRecordType* FindByName(const std::string& assemblyQualifiedName);

 private:
  static const PersistentRecordType& Add(PersistentRecordType type);
};

}  // namespace Quibblo::Trellin
