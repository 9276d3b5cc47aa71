/*
 * Turns collisions into sounds and keeps bodies moving with repeated kicks. The sound component
 * reacts to collision callbacks, while the other reschedules itself after every kick.
 */
#include "engine/samples/PhysicsSamples.hpp"

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace puddle::samples {

void BounceSound::Bind(Binder<BounceSound>& b) {
  b.Field("clip", &BounceSound::clip);
  b.Field("minimumSpeed", &BounceSound::minimumSpeed);
  b.Field("fullVolumeSpeed", &BounceSound::fullVolumeSpeed);
  b.Field("bounces", &BounceSound::bounces);
}

void BounceSound::OnCollisionEnter2D(const Collision2D& collision) {
  float speed = collision.RelativeVelocity().Magnitude();
  if (speed < minimumSpeed) return;
  // Counted before the source lookup, so bounces rise even on an object without an AudioSource.
  ++bounces;
  if (auto* source = Owner().GetComponent<AudioSource>()) {
    // The max avoids division by zero. At a full speed of 8, a hit at 4 plays at 0.5, and one at
    // 0.5 gives 0.0625, raised to 0.1.
    source->PlayOneShot(clip, std::clamp(speed / std::max(fullVolumeSpeed, 0.01f), 0.1f, 1.0f));
  }
}

void Nudger::Bind(Binder<Nudger>& b) {
  b.Field("interval", &Nudger::interval);
  b.Field("impulse", &Nudger::impulse);
  b.Field("nudges", &Nudger::nudges);
}

void Nudger::Start() {
  Invoke([this] { Nudge(); }, interval);
}

void Nudger::Nudge() {
  for (Rigidbody2D* rb : Owner().GetComponentsInChildren<Rigidbody2D>()) {
    // Each body draws its own sideways part: impulse 6 gives -3 to 3 across and 6 up.
    rb->AddForce({Random::Range(-0.5f, 0.5f) * impulse, impulse}, ForceMode2D::Impulse);
  }
  // Counts rounds, not bodies kicked.
  ++nudges;
  Invoke([this] { Nudge(); }, interval);
}

}  // namespace puddle::samples

namespace puddle {
void RegisterPhysicsSampleTypes() {
  auto& r = TypeRegistry::Instance();
  r.RegisterComponent<samples::BounceSound>("puddle.samples.BounceSound");
  r.RegisterComponent<samples::Nudger>("puddle.samples.Nudger");
}
}  // namespace puddle
