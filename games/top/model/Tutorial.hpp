#pragma once
// The first-run record: true once the notice page has been confirmed. Kept in the persistent store
// under its type, named "Quibblo.Top.Model.Tutorial" in assembly "Quibblo.Top".
namespace Quibblo::Top::Model {

struct Tutorial {
  static constexpr const char* kTypeName = "Quibblo.Top.Model.Tutorial";
  static constexpr const char* kAssembly = "Quibblo.Top";

  bool isTutorial = false;

  template <class B>
  static void Bind(B& b) {
    b.Field("isTutorial", &Tutorial::isTutorial);
  }
};

// Makes the record known to the store (once, before the store is loaded).
void RegisterTutorialRecord();

}  // namespace Quibblo::Top::Model
