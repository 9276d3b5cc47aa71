#pragma once
// Registration of the 2D physics types for documents: "puddle.Rigidbody2D", "puddle.CircleCollider2D",
// "puddle.BoxCollider2D", "puddle.ObservableCollision2DTrigger" (components) and "puddle.PhysicsMaterial2D" (data asset, "*.asset.json").
namespace puddle {

void RegisterPhysicsTypes();

}  // namespace puddle
