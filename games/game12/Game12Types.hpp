#pragma once
namespace Quibblo::Game12 {

// Registers game 12's components with the engine's type registry.
void RegisterGame12Types();

}  // namespace Quibblo::Game12
