#pragma once
// The persistent store's contents: one value per record type, in the order the types were first
// stored, and their file text {"persistentDataValues":[{"typeName":…,"jsonString":…},…]}.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "trellin/Core/PersistentRecordTypes.hpp"

namespace Quibblo::Trellin {

// The file's text is not a store: unparsable, nested too deeply, or wrongly shaped.
class PersistentDataFormatException : public puddle::Exception {
 public:
  using puddle::Exception::Exception;
};

struct PersistentDataValue {
  std::string typeName;    // assembly-qualified, taken when the entry is created
  std::string jsonString;  // the value's JSON, refreshed when the file is written
  // Null for a record of a type this build does not know: it keeps its text and no value.
  const PersistentRecordType* type = nullptr;
  std::shared_ptr<void> value;
};

class PersistentDataContainer {
 public:
  PersistentDataValue& GetOrCreatePersistentDataValue(const PersistentRecordType& type);
  PersistentDataValue* Find(std::type_index type);
  const PersistentDataValue* Find(std::type_index type) const;
  bool Exists(std::type_index type) const { return Find(type) != nullptr; }
  void Delete(std::type_index type);
  void Clear() { values_.clear(); }
  // Every entry, those of unknown types included.
  const std::vector<PersistentDataValue>& Values() const { return values_; }

  // A deep copy, so that a save on a worker thread converts values that nobody changes meanwhile.
  PersistentDataContainer Snapshot() const;

  // Refreshes every entry's jsonString and returns the file text.
  std::string ToJsonText();
  // Throws PersistentDataFormatException for text that is not a store.
  static PersistentDataContainer FromJsonText(const std::string& text);

 private:
  std::vector<PersistentDataValue> values_;
};

}  // namespace Quibblo::Trellin
