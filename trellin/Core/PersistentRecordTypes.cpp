/*
 * Holds the process-wide list of record types and finds them by C++ type or stored name. One mutex
 * covers additions and lookups, but the returned pointers are used after it is released; they stay
 * valid because entries are never removed.
 */
#include "trellin/Core/PersistentRecordTypes.hpp"

#include <deque>

namespace Quibblo::Trellin {
namespace {

// Registration happens on the main thread at start-up, lookups also on the store's worker thread.
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
// Callers hold RegistryMutex while they use the list.
std::deque<PersistentRecordType>& Registry() {
  static std::deque<PersistentRecordType> types;  // a deque keeps references stable
  return types;
}

std::string TrimmedPart(const std::string& text, size_t from, size_t to) {
  while (from < to && text[from] == ' ') ++from;
  while (to > from && text[to - 1] == ' ') --to;
  return text.substr(from, to - from);
}

}  // namespace

const PersistentRecordType& PersistentRecordTypes::Add(PersistentRecordType type) {
  std::lock_guard lock(RegistryMutex());
  for (auto& existing : Registry()) {
    if (existing.type == type.type) {
      // Replaced in place, so pointers handed out earlier now see the new names and functions.
      existing = std::move(type);
      return existing;
    }
  }
  Registry().push_back(std::move(type));
  return Registry().back();
}

const PersistentRecordType* PersistentRecordTypes::Find(std::type_index type) {
  std::lock_guard lock(RegistryMutex());
  for (const auto& t : Registry()) {
    if (t.type == type) return &t;
  }
  return nullptr;
}

// "A.B, C, Version=1" gives the full name "A.B" and the assembly "C"; text after the second comma
// is ignored. Without a comma the assembly is empty and matches only a type registered with an
// empty one.
const PersistentRecordType* PersistentRecordTypes::FindByName(const std::string& assemblyQualifiedName) {
  size_t firstComma = assemblyQualifiedName.find(',');
  std::string fullName =
      TrimmedPart(assemblyQualifiedName, 0, firstComma == std::string::npos ? assemblyQualifiedName.size() : firstComma);
  std::string assembly;
  if (firstComma != std::string::npos) {
    size_t second = assemblyQualifiedName.find(',', firstComma + 1);
    assembly =
        TrimmedPart(assemblyQualifiedName, firstComma + 1, second == std::string::npos ? assemblyQualifiedName.size() : second);
  }
  std::lock_guard lock(RegistryMutex());
  for (const auto& t : Registry()) {
    if (t.fullName == fullName && t.assembly == assembly) return &t;
  }
  return nullptr;
}

}  // namespace Quibblo::Trellin
