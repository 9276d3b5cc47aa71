#pragma once
// The boot component, the only component of the first scene: opens the initial scene.
#include <string>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"

namespace Quibblo::Trellin {

class Launcher : public puddle::Component {
 public:
  static constexpr const char* SceneName = "Launcher";
  static void Bind(puddle::Binder<Launcher>& b);

  const std::string& InitialSceneName() const { return initialSceneName; }

  std::string initialSceneName = "Title";

 protected:
  // Starts the load (single mode, without the curtain) and does not wait for it.
  void Awake() override;
};

}  // namespace Quibblo::Trellin
