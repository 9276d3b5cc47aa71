#pragma once
// One entry of a serializable dictionary: members "key" and "value", in that order.
#include <utility>

namespace Quibblo::Trellin {

template <class TKey, class TValue>
struct SerializableKeyValuePair {
  TKey key{};
  TValue value{};

  SerializableKeyValuePair() = default;
  // The value starts as a fresh TValue (zero, false, empty text, an empty list or record, no object).
  explicit SerializableKeyValuePair(TKey k) : key(std::move(k)), value() {}
  SerializableKeyValuePair(TKey k, TValue v) : key(std::move(k)), value(std::move(v)) {}

  const TKey& Key() const { return key; }
  const TValue& Value() const { return value; }
  void SetValue(TValue v) { value = std::move(v); }

  template <class B>
  static void Bind(B& b) {
    b.Field("key", &SerializableKeyValuePair::key);
    b.Field("value", &SerializableKeyValuePair::value);
  }

  bool operator==(const SerializableKeyValuePair&) const = default;
};

}  // namespace Quibblo::Trellin
