#pragma once
// Small components for the engine's demo scenes under content/samples/ (one feature each).
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"

namespace puddle::samples {

// Turns its object at a steady speed.
class Spinner : public Component {
 public:
  float degreesPerSecond = 90;
  static void Bind(Binder<Spinner>& b);

 protected:
  void Update() override;
};

// Switches another object on and off every `period` seconds; counts the switches.
class Blinker : public Component {
 public:
  Ref<SceneObject> target;
  float period = 1;
  int switches = 0;
  static void Bind(Binder<Blinker>& b);

 protected:
  void Start() override;

 private:
  void Toggle();
};

}  // namespace puddle::samples

namespace puddle {
void RegisterSampleTypes();
}
