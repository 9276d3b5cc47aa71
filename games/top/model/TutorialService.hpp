#pragma once
// Reads and writes the first-run record in the persistent store.
#include "trellin/Core/ServiceBase.hpp"

namespace Quibblo::Top::Model {

class TutorialService : public Quibblo::Trellin::ServiceBase {
 public:
  // The stored flag; a fresh record (false) when none is stored.
  bool GetIsTutorial();
  // Sets the flag and starts saving the store (not awaited: a failed save only means the notice is
  // shown again at the next start).
  void SaveTutorial();
};

}  // namespace Quibblo::Top::Model
