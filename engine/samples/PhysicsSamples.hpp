#pragma once
// Demo components for the physics sample scenes under content/samples/ (PhysicsBounce).
#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/Collision2D.hpp"

namespace puddle::samples {

// Plays `clip` on its object's AudioSource when its body hits something, louder for harder hits.
class BounceSound : public Component, public ICollisionHandler2D {
 public:
  Ref<AudioClip> clip;
  float minimumSpeed = 0.5f;     // softer touches stay silent
  float fullVolumeSpeed = 8.0f;  // this hard or harder plays at full volume
  int bounces = 0;
  static void Bind(Binder<BounceSound>& b);
  void OnCollisionEnter2D(const Collision2D& collision) override;
};

// Every `interval` seconds gives each rigid body below its object an upward kick with a random
// sideways part, so the demo never comes to rest.
class Nudger : public Component {
 public:
  float interval = 4.0f;
  float impulse = 6.0f;
  int nudges = 0;
  static void Bind(Binder<Nudger>& b);

 protected:
  void Start() override;

 private:
  void Nudge();
};

}  // namespace puddle::samples

namespace puddle {
void RegisterPhysicsSampleTypes();
}
