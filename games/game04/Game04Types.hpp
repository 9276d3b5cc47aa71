#pragma once
namespace Quibblo::Game04 {

// Registers game 4's components with the engine's type registry.
void RegisterGame04Types();

}  // namespace Quibblo::Game04
