#pragma once
namespace Quibblo::Game06 {

// Registers game 6's components with the engine's type registry.
void RegisterGame06Types();

}  // namespace Quibblo::Game06
