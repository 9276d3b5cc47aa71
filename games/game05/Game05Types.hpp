#pragma once
namespace Quibblo::Game05 {

// Registers game 5's components with the engine's type registry.
void RegisterGame05Types();

}  // namespace Quibblo::Game05
