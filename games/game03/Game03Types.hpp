#pragma once
namespace Quibblo::Game03 {

// Registers game 3's components with the engine's type registry.
void RegisterGame03Types();

}  // namespace Quibblo::Game03
