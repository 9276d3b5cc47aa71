#pragma once
namespace Quibblo::Game02 {

// Registers game 2's components with the engine's type registry.
void RegisterGame02Types();

}  // namespace Quibblo::Game02
