/*
 * Keeps the store's entries in a flat vector searched in order, and converts them to and from the
 * file text. Reading parses the outer object, then the JSON text nested in each entry, finding its
 * type by name in the registry; writing turns the values back into nested text. Entries with a
 * null type keep their text through both directions, and lookups by type skip them. Nothing here
 * takes a lock.
 */
#include "trellin/Core/PersistentDataContainer.hpp"

#include <algorithm>

#include "engine/content/JsonText.hpp"
#include "engine/core/Log.hpp"

namespace Quibblo::Trellin {

// The reference points into the vector, so adding or removing an entry can invalidate it. A new
// entry has a null value, which the caller must fill.
PersistentDataValue& PersistentDataContainer::GetOrCreatePersistentDataValue(const PersistentRecordType& type) {
  if (PersistentDataValue* existing = Find(type.type)) return *existing;
  PersistentDataValue entry;
  entry.typeName = type.assemblyQualifiedName;
  entry.type = &type;
  values_.push_back(std::move(entry));
  return values_.back();
}

PersistentDataValue* PersistentDataContainer::Find(std::type_index type) {
  for (auto& v : values_) {
    if (v.type && v.type->type == type) return &v;
  }
  return nullptr;
}

const PersistentDataValue* PersistentDataContainer::Find(std::type_index type) const {
  return const_cast<PersistentDataContainer*>(this)->Find(type);
}

void PersistentDataContainer::Delete(std::type_index type) {
  std::erase_if(values_, [&](const PersistentDataValue& v) { return v.type && v.type->type == type; });
}

PersistentDataContainer PersistentDataContainer::Snapshot() const {
  PersistentDataContainer copy;
  for (const auto& v : values_) {
    PersistentDataValue c = v;
    // Copying the entry alone would share the value, and a later in-place change would show in the
    // snapshot. Entries of unknown type have no value, so their null type is not dereferenced.
    if (v.value) c.value = v.type->copy(v.value.get());
    copy.values_.push_back(std::move(c));
  }
  return copy;
}

std::string PersistentDataContainer::ToJsonText() {
  Json array = Json::array();
  for (auto& v : values_) {
    // A record of a type this build does not know goes back as it came.
    if (v.type) v.jsonString = v.value ? DumpCompact(v.type->write(v.value.get())) : std::string("{}");
    Json element = Json::object();
    element["typeName"] = v.typeName;
    // The record goes in as a string, not as nested JSON, so its quotes are escaped: {"a":1} is
    // stored as "{\"a\":1}".
    element["jsonString"] = v.jsonString;
    array.push_back(std::move(element));
  }
  Json root = Json::object();
  root["persistentDataValues"] = std::move(array);
  return DumpCompact(root);
}

PersistentDataContainer PersistentDataContainer::FromJsonText(const std::string& text) {
  Json root;
  try {
    root = puddle::ParseJsonText(text);
  } catch (const puddle::JsonTextException& e) {
    throw PersistentDataFormatException(std::string("the text is not a store: ") + e.what());
  }
  if (!root.is_object()) throw PersistentDataFormatException("the text is " + puddle::DescribeJson(root) + ", not a JSON object");
  PersistentDataContainer container;
  auto it = root.find("persistentDataValues");
  // An object without the list, such as {}, is a valid empty store; a list of the wrong kind is an
  // error.
  if (it == root.end() || it->is_null()) return container;
  if (!it->is_array())
    throw PersistentDataFormatException("\"persistentDataValues\" is " + puddle::DescribeJson(*it) + ", not an array");
  for (const auto& element : *it) {
    if (!element.is_object() || !element.contains("typeName") || !element["typeName"].is_string() ||
        !element.contains("jsonString") || !element["jsonString"].is_string()) {
      throw PersistentDataFormatException("an entry lacks its \"typeName\" or \"jsonString\" text: " +
                                          puddle::DescribeJson(element));
    }
    std::string typeName = element["typeName"].get<std::string>();
    PersistentDataValue entry;
    entry.typeName = typeName;
    entry.jsonString = element["jsonString"].get<std::string>();
    entry.type = PersistentRecordTypes::FindByName(typeName);
    // Kept as text, so that a newer build's records survive a visit of an older one.
    if (!entry.type) {
      container.values_.push_back(std::move(entry));
      continue;
    }
    const PersistentRecordType* type = entry.type;
    // One known record that fails to parse or to fit its type rejects the whole text, whichever
    // exception reports it.
    try {
      entry.value = type->read(puddle::ParseJsonText(entry.jsonString));
    } catch (const std::exception& e) {
      throw PersistentDataFormatException("the value of '" + typeName + "' does not read: " + e.what());
    }
    // Names differing only in version find the same type, so they count as duplicates too. The
    // later value takes the earlier one's position; repeated unknown names are all kept.
    if (PersistentDataValue* earlier = container.Find(type->type)) {
      puddle::Log::Warning("Persistent data names '" + typeName + "' twice; the later value is kept.");
      *earlier = std::move(entry);
    } else {
      container.values_.push_back(std::move(entry));
    }
  }
  return container;
}

}  // namespace Quibblo::Trellin
