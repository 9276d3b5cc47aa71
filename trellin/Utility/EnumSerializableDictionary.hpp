#pragma once
// Dictionaries that always hold their whole key set: one pair per value of an enumeration, or one
// per truth value. Reading a table whose enumeration has changed keeps the values of the keys that
// remain, adds the new keys and drops the keys that left.
#include "trellin/Utility/EnumUtility.hpp"
#include "trellin/Utility/SerializableDictionary.hpp"

namespace Quibblo::Trellin {

template <puddle::ReflectedEnum TKey, class TValue>
class EnumSerializableDictionary : public SerializableDictionary<TKey, TValue> {
 public:
  using Pair = typename SerializableDictionary<TKey, TValue>::Pair;

  std::vector<Pair> CreateSerializableKeyValuePairList() const override {
    std::vector<Pair> out;
    for (TKey key : EnumUtility::GetValues<TKey>()) out.push_back(this->CreateSerializableKeyValuePair(key));
    return out;
  }

  // Every key is a value of the enumeration and every value has a pair (duplicates pass).
  bool ValidateKeys() const override {
    const auto& list = this->keyValuePairs;
    if (list.empty()) return false;
    for (const auto& p : list) {
      if (!EnumUtility::IsDefined(p.key)) return false;
    }
    for (TKey key : EnumUtility::GetValues<TKey>()) {
      bool found = false;
      for (const auto& p : list) found = found || p.key == key;
      if (!found) return false;
    }
    return true;
  }
};

template <class TValue>
class BoolSerializableDictionary : public SerializableDictionary<bool, TValue> {
 public:
  using Pair = typename SerializableDictionary<bool, TValue>::Pair;

  // false first, then true.
  std::vector<Pair> CreateSerializableKeyValuePairList() const override {
    return {this->CreateSerializableKeyValuePair(false), this->CreateSerializableKeyValuePair(true)};
  }

  // Exactly the keys false and true, in that order (values of a partial list are kept on rebuild).
  bool ValidateKeys() const override {
    const auto& list = this->keyValuePairs;
    return list.size() == 2 && list[0].key == false && list[1].key == true;
  }

  bool operator==(const BoolSerializableDictionary& other) const { return this->keyValuePairs == other.keyValuePairs; }
};

}  // namespace Quibblo::Trellin
