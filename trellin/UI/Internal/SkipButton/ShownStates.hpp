#pragma once
// Which keyed things (a skippable introduction, say) have been shown once, kept in the persistent
// store under "Quibblo.Trellin.UI.Internal.SkipButton.ShownStates, Quibblo.Trellin, ...".
#include <optional>
#include <string>

#include "trellin/Core/ServiceBase.hpp"
#include "trellin/Utility/SerializableDictionary.hpp"

namespace Quibblo::Trellin::UI::Internal::SkipButton {

class ShownStates : public SerializableDictionary<std::string, bool> {
 public:
  static constexpr const char* kFullName = "Quibblo.Trellin.UI.Internal.SkipButton.ShownStates";
  static constexpr const char* kAssembly = "Quibblo.Trellin";

  template <class B>
  static void Bind(B& b) {
    SerializableDictionary<std::string, bool>::Bind(b);
  }
};

class ShownStateService : public ServiceBase {
 public:
  // The states read from the current store on first use (empty when the store has none).
  ShownStates& GetShownStates();
  // The stored value for `key`; false when the key is absent.
  bool HasShown(const std::string& key);
  // Sets the key to true and puts the states back into the current store; they reach the file
  // with the store's next save.
  void MarkAsShown(const std::string& key);

 private:
  std::optional<ShownStates> shownStates_;
};

}  // namespace Quibblo::Trellin::UI::Internal::SkipButton
