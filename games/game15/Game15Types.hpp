#pragma once
namespace Quibblo::Game15 {

// Registers game 15's components and data assets with the engine's type registry.
void RegisterGame15Types();

}  // namespace Quibblo::Game15
