#pragma once
// Content checks of animation assets against the object tree that uses them. Each problem is one
// line naming the asset and the name that is wrong; an empty list means all is well.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/ControllerDefinition.hpp"
#include "engine/core/SceneObject.hpp"

namespace puddle {

// Curves that name no object, component or property below `root`; events no component of `root` binds.
std::vector<std::string> LintClip(const AnimationClip& clip, SceneObject& root);
// Missing clips, unknown behaviours, and every state's clip checked against `root`.
std::vector<std::string> LintController(const ControllerDefinition& controller, SceneObject& root);
// True when a component of `object` binds `method` (animation events, timeline signals).
bool SomeComponentBinds(const SceneObject& object, const std::string& method);

}  // namespace puddle
