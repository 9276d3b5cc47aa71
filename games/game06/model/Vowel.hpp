#pragma once
// The mouth shape a slime shows while it reads a character; N is the closed mouth of ん.
#include "engine/core/Enum.hpp"

namespace Quibblo::Game06::Model {

PUDDLE_ENUM(Vowel, A, I, U, E, O, N)

}  // namespace Quibblo::Game06::Model
