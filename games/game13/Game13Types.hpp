#pragma once

namespace Quibblo::Game13 {

// Registers game 13's components and its master data class with their content names.
void RegisterGame13Types();

}  // namespace Quibblo::Game13
