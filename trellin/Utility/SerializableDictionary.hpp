#pragma once
// Tables that documents and the persistent store can hold: a list of key/value pairs with map
// operations over it. The list is the only state; its order is the order of enumeration and of
// writing. Keys compare by value; the first pair with a key wins.
#include <map>
#include <vector>

#include "engine/core/Exception.hpp"
#include "trellin/Utility/SerializableKeyValuePair.hpp"

namespace Quibblo::Trellin {

template <class TKey, class TValue>
class SerializableDictionary {
 public:
  using Pair = SerializableKeyValuePair<TKey, TValue>;

  SerializableDictionary() = default;
  SerializableDictionary(const SerializableDictionary&) = default;
  SerializableDictionary& operator=(const SerializableDictionary&) = default;
  virtual ~SerializableDictionary() = default;

  // The pairs; a missing or empty list is first replaced by CreateSerializableKeyValuePairList().
  std::vector<Pair>& KeyValuePairs() {
    if (keyValuePairs.empty()) keyValuePairs = CreateSerializableKeyValuePairList();
    return keyValuePairs;
  }

  // The value of the first pair with `key`, or TValue's default (nothing is added).
  TValue operator[](const TKey& key) {
    for (const auto& p : KeyValuePairs()) {
      if (p.key == key) return p.value;
    }
    return TValue{};
  }
  void Set(const TKey& key, TValue value) { Add(Pair(key, std::move(value))); }

  // Replaces the first pair with the same key in place, or appends.
  void Add(Pair pair) {
    auto& list = KeyValuePairs();
    for (auto& p : list) {
      if (p.key == pair.key) {
        p = std::move(pair);
        return;
      }
    }
    list.push_back(std::move(pair));
  }
  void Add(const TKey& key, TValue value) { Add(Pair(key, std::move(value))); }

  // An absent key is first added with TValue's default; the result tells whether it was there.
  bool TryGetValue(const TKey& key, TValue& value) {
    bool present = ContainsKey(key);
    if (!present) Add(Pair(key, TValue{}));
    value = (*this)[key];
    return present;
  }

  bool ContainsKey(const TKey& key) {
    for (const auto& p : KeyValuePairs()) {
      if (p.key == key) return true;
    }
    return false;
  }
  bool ContainsValue(const TValue& value) {
    for (const auto& p : KeyValuePairs()) {
      if (p.value == value) return true;
    }
    return false;
  }
  std::vector<TKey> Keys() {
    std::vector<TKey> out;
    for (const auto& p : KeyValuePairs()) out.push_back(p.key);
    return out;
  }
  std::vector<TValue> Values() {
    std::vector<TValue> out;
    for (const auto& p : KeyValuePairs()) out.push_back(p.value);
    return out;
  }
  int Count() { return static_cast<int>(KeyValuePairs().size()); }
  bool IsReadOnly() const { return false; }

  bool Contains(const Pair& pair) {
    for (const auto& p : KeyValuePairs()) {
      if (p == pair) return true;
    }
    return false;
  }
  bool Remove(const Pair& pair) {
    auto& list = KeyValuePairs();
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == pair) {
        list.erase(it);
        return true;
      }
    }
    return false;
  }
  void CopyTo(std::vector<Pair>& array, int index) {
    auto& list = KeyValuePairs();
    if (index < 0 || static_cast<size_t>(index) + list.size() > array.size()) {
      throw puddle::ArgumentException("The destination array is too small.");
    }
    std::copy(list.begin(), list.end(), array.begin() + index);
  }
  void Clear() { KeyValuePairs().clear(); }

  auto begin() { return KeyValuePairs().begin(); }
  auto end() { return KeyValuePairs().end(); }

  // A new ordinary map; duplicate keys in the list are an error.
  std::map<TKey, TValue> ToDictionary() {
    std::map<TKey, TValue> out;
    for (const auto& p : KeyValuePairs()) {
      if (!out.emplace(p.key, p.value).second) {
        throw puddle::ArgumentException("An item with the same key has already been added.");
      }
    }
    return out;
  }

  // A pair for `key` carrying the value of the first existing pair with that key (read from the
  // list as it is, without the replacement above).
  Pair CreateSerializableKeyValuePair(const TKey& key) const {
    for (const auto& p : keyValuePairs) {
      if (p.key == key) return Pair(key, p.value);
    }
    return Pair(key);
  }

  virtual std::vector<Pair> CreateSerializableKeyValuePairList() const { return {}; }
  virtual bool ValidateKeys() const { return true; }

  // Before writing and after reading: a list that is empty or fails ValidateKeys() is rebuilt.
  void OnBeforeSerialize() { FixKeys(); }
  void OnAfterDeserialize() { FixKeys(); }

  template <class B>
  static void Bind(B& b) {
    b.Field("keyValuePairs", &SerializableDictionary::keyValuePairs);
  }

  std::vector<Pair> keyValuePairs;

 private:
  void FixKeys() {
    if (!keyValuePairs.empty() && ValidateKeys()) return;
    keyValuePairs = CreateSerializableKeyValuePairList();
  }
};

}  // namespace Quibblo::Trellin
