#pragma once
// Record types the store tests keep: a copy of the shell's tutorial flag under its real stored
// name, a skip-button-like table, and a record with one field of each kind.
#include <string>
#include <vector>

#include "engine/core/Enum.hpp"
#include "trellin/Core/PersistentRecordTypes.hpp"
#include "trellin/UI/Internal/SkipButton/ShownStates.hpp"
#include "trellin/Utility/SerializableDictionary.hpp"

namespace trellin_test {

struct Tutorial {
  bool isTutorial = false;
  template <class B>
  static void Bind(B& b) {
    b.Field("isTutorial", &Tutorial::isTutorial);
  }
  bool operator==(const Tutorial&) const = default;
};

// The skip button's real table, so that its one stored name maps to one type in this program.
using ShownStates = Quibblo::Trellin::UI::Internal::SkipButton::ShownStates;

PUDDLE_ENUM(Fruit, Apple, Banana = 5)

struct Mixed {
  int count = 0;
  float speed = 0;
  std::string label;
  Fruit fruit = Fruit::Apple;
  std::vector<int> levels;
  template <class B>
  static void Bind(B& b) {
    b.Field("count", &Mixed::count);
    b.Field("speed", &Mixed::speed);
    b.Field("label", &Mixed::label);
    b.Field("fruit", &Mixed::fruit);
    b.Field("levels", &Mixed::levels);
  }
  bool operator==(const Mixed&) const = default;
};

// Not registered: the store refuses it.
struct Unregistered {
  int x = 0;
  template <class B>
  static void Bind(B& b) {
    b.Field("x", &Unregistered::x);
  }
};

inline void RegisterTestRecords() {
  using Quibblo::Trellin::PersistentRecordTypes;
  PersistentRecordTypes::Register<Tutorial>("Quibblo.Top.Model.Tutorial", "Quibblo.Top");
  PersistentRecordTypes::Register<ShownStates>("Quibblo.Trellin.UI.Internal.SkipButton.ShownStates", "Quibblo.Trellin");
  PersistentRecordTypes::Register<Mixed>("TrellinTests.Mixed", "TrellinTests");
}

}  // namespace trellin_test
