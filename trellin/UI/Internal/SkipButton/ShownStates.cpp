#include "trellin/UI/Internal/SkipButton/ShownStates.hpp"

#include "trellin/Core/PersistentData.hpp"

namespace Quibblo::Trellin::UI::Internal::SkipButton {

ShownStates& ShownStateService::GetShownStates() {
  if (!shownStates_) shownStates_ = GetPersistentData().GetOrCreate<ShownStates>();
  return *shownStates_;
}

bool ShownStateService::HasShown(const std::string& key) {
  // Looked up without adding the key: asking must not change what is stored.
  for (const auto& pair : GetShownStates().keyValuePairs) {
    if (pair.key == key) return pair.value;
  }
  return false;
}

void ShownStateService::MarkAsShown(const std::string& key) {
  GetShownStates().Set(key, true);
  GetPersistentData().Set<ShownStates>(*shownStates_);
}

}  // namespace Quibblo::Trellin::UI::Internal::SkipButton
