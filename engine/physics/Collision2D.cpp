/*
 * Looks the other side's object up at call time, so the tag is its current one and not a recorded
 * one.
 */
#include "engine/physics/Collision2D.hpp"

namespace puddle {

std::string Collision2D::Tag() const {
  SceneObject* o = object_.Get();
  return o ? o->Tag() : std::string();
}

}  // namespace puddle
