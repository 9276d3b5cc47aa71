/*
 * Implements two demo components and registers them by name. One adds up frame time and fires an
 * animator trigger each time a period has passed; the other counts the calls it receives and logs
 * them. Their Bind methods expose the settings and counters under string names, and the receiver's
 * two handlers as named methods.
 */
#include "engine/samples/AnimationSamples.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace puddle::samples {

void AnimatorTriggerTimer::Bind(Binder<AnimatorTriggerTimer>& b) {
  b.Field("animator", &AnimatorTriggerTimer::animator);
  b.Field("trigger", &AnimatorTriggerTimer::trigger);
  b.Field("period", &AnimatorTriggerTimer::period);
  b.Field("fired", &AnimatorTriggerTimer::fired);
}

void AnimatorTriggerTimer::Update() {
  elapsed_ += Time::DeltaTime();
  if (period <= 0 || elapsed_ < period) return;
  // Subtracting keeps the overshoot, so the rhythm does not drift: with period 3 and 3.1 elapsed,
  // 0.1 carries over. One call fires at most once, and a longer backlog is worked off in later
  // frames.
  elapsed_ -= period;
  if (Animator* a = animator.Get()) {
    a->SetTrigger(trigger);
    ++fired;
  }
}

void AnimationEventCounter::Bind(Binder<AnimationEventCounter>& b) {
  b.Field("shapeEnds", &AnimationEventCounter::shapeEnds);
  b.Field("lastShape", &AnimationEventCounter::lastShape);
  b.Field("signals", &AnimationEventCounter::signals);
  b.Field("lastSignal", &AnimationEventCounter::lastSignal);
  b.Method("DispatchShapeEnd", &AnimationEventCounter::DispatchShapeEnd);
  b.Method("DispatchSignal", &AnimationEventCounter::DispatchSignal);
}

void AnimationEventCounter::DispatchShapeEnd(int shape) {
  ++shapeEnds;
  lastShape = shape;
  Log::Info(Owner().Name() + ": shape change " + std::to_string(shape) + " ended");
}

void AnimationEventCounter::DispatchSignal(std::string message) {
  ++signals;
  lastSignal = std::move(message);
  // Logs the stored copy, since message has been moved from.
  Log::Info(Owner().Name() + ": signal \"" + lastSignal + "\"");
}

}  // namespace puddle::samples

namespace puddle {
void RegisterAnimationSampleTypes() {
  // Makes repeated calls harmless to the registry: only the first one registers.
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = TypeRegistry::Instance();
  r.RegisterComponent<samples::AnimatorTriggerTimer>("puddle.samples.AnimatorTriggerTimer");
  r.RegisterComponent<samples::AnimationEventCounter>("puddle.samples.AnimationEventCounter");
}
}  // namespace puddle
