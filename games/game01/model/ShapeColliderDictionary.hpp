#pragma once
// The collider radius of a slime in each shape; one such dictionary is shared by every slime.
#include <map>

#include "games/common/slime/SlimeNormalShapeType.hpp"

namespace Quibblo::Game01::Model {

using ShapeColliderDictionary = std::map<Common::Slime::SlimeNormalShapeType, float>;

}  // namespace Quibblo::Game01::Model
