// The save file: read as the store reads it at a start, saved again, and read back. A file that
// reads must save to a text that reads again to the same text (what the next start sees).
#include <cstddef>
#include <cstdint>
#include <string>

#include "trellin/Core/PersistentDataContainer.hpp"
#include "trellin/UI/Internal/SkipButton/ShownStates.hpp"

namespace {

// The shell's tutorial flag under its stored name (the shell itself is not in this build).
struct Tutorial {
  bool isTutorial = false;
  template <class B>
  static void Bind(B& b) {
    b.Field("isTutorial", &Tutorial::isTutorial);
  }
};

struct Levels {
  int count = 0;
  float speed = 0;
  std::string label;
  std::vector<int> levels;
  template <class B>
  static void Bind(B& b) {
    b.Field("count", &Levels::count);
    b.Field("speed", &Levels::speed);
    b.Field("label", &Levels::label);
    b.Field("levels", &Levels::levels);
  }
};

bool RegisterOnce() {
  using namespace Quibblo::Trellin;
  PersistentRecordTypes::Register<Tutorial>("Quibblo.Top.Model.Tutorial", "Quibblo.Top");
  PersistentRecordTypes::Register<UI::Internal::SkipButton::ShownStates>(UI::Internal::SkipButton::ShownStates::kFullName,
                                                                         UI::Internal::SkipButton::ShownStates::kAssembly);
  PersistentRecordTypes::Register<Levels>("Fuzz.Levels", "Fuzz");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = RegisterOnce();
  (void)registered;
  using Quibblo::Trellin::PersistentDataContainer;
  using Quibblo::Trellin::PersistentDataFormatException;
  PersistentDataContainer container;
  try {
    container = PersistentDataContainer::FromJsonText(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const PersistentDataFormatException&) {
    return 0;  // damaged: the store moves such a file aside
  }
  PersistentDataContainer snapshot = container.Snapshot();
  std::string saved = snapshot.ToJsonText();
  PersistentDataContainer again = PersistentDataContainer::FromJsonText(saved);  // must not throw
  if (again.ToJsonText() != saved) __builtin_trap();
  return 0;
}
