#pragma once
// The ten rows of the syllabary, in the order the game plays them (after わ comes あ again).
#include "engine/core/Enum.hpp"

namespace Quibblo::Game06::Model {

PUDDLE_ENUM(Row, あ, か, さ, た, な, は, ま, や, ら, わ)

}  // namespace Quibblo::Game06::Model
