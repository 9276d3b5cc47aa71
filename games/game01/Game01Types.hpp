#pragma once
namespace Quibblo::Game01 {

// Registers game 1's components and data assets with the engine's type registry.
void RegisterGame01Types();

}  // namespace Quibblo::Game01
