/*
 * Two time-driven demo components and their registration. Spinner works per frame, scaling its
 * speed by the frame time, while Blinker runs on a chain of delayed calls that Start begins and
 * Toggle keeps going.
 */
#include "engine/samples/SampleTypes.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"

namespace puddle::samples {

void Spinner::Bind(Binder<Spinner>& b) { b.Field("degreesPerSecond", &Spinner::degreesPerSecond); }

void Spinner::Update() {
  Vector3 e = Owner().LocalEulerAngles();
  e.z += degreesPerSecond * Time::DeltaTime();
  Owner().SetLocalEulerAngles(e);
}

void Blinker::Bind(Binder<Blinker>& b) {
  b.Field("target", &Blinker::target);
  b.Field("period", &Blinker::period);
  b.Field("switches", &Blinker::switches);
}

void Blinker::Start() {
  Invoke([this] { Toggle(); }, period);
}

void Blinker::Toggle() {
  if (SceneObject* t = target.Get()) t->SetActive(!t->ActiveSelf());
  // Counts even when the target is gone, since the chain goes on regardless.
  ++switches;
  // Each call schedules the next one, so a changed period takes effect from the following switch.
  Invoke([this] { Toggle(); }, period);
}

}  // namespace puddle::samples

namespace puddle {
void RegisterSampleTypes() {
  auto& r = TypeRegistry::Instance();
  r.RegisterComponent<samples::Spinner>("puddle.samples.Spinner");
  r.RegisterComponent<samples::Blinker>("puddle.samples.Blinker");
}
}  // namespace puddle
