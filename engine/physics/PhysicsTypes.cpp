/*
 * Registers the physics components and the material asset with the type registry under the names
 * that documents use.
 */
#include "engine/physics/PhysicsTypes.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/ObservableCollision2DTrigger.hpp"
#include "engine/physics/PhysicsMaterial2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace puddle {

void RegisterPhysicsTypes() {
  auto& r = TypeRegistry::Instance();
  // These strings must match the names in stored documents, so renaming a C++ class need not
  // change them, while changing a string cuts off existing documents.
  r.RegisterComponent<Rigidbody2D>("puddle.Rigidbody2D");
  r.RegisterComponent<CircleCollider2D>("puddle.CircleCollider2D");
  r.RegisterComponent<BoxCollider2D>("puddle.BoxCollider2D");
  r.RegisterComponent<ObservableCollision2DTrigger>("puddle.ObservableCollision2DTrigger");
  r.RegisterAsset<PhysicsMaterial2D>("puddle.PhysicsMaterial2D");
}

}  // namespace puddle
