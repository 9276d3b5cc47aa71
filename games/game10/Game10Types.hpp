#pragma once
namespace Quibblo::Game10 {

// Registers game 10's components and data assets with the engine's type registry.
void RegisterGame10Types();

}  // namespace Quibblo::Game10
