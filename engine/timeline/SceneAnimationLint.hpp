#pragma once
// Checks every animated thing below a root object as it is used there: each animator's controller
// against its object, each one-clip player's clip against its object, each timeline player's
// timeline against its bindings. One line per problem, naming the object path, the asset and the name.
#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"

namespace puddle {

std::vector<std::string> LintSceneAnimation(SceneObject& root);

}  // namespace puddle
