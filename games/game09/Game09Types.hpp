#pragma once
namespace Quibblo::Game09 {

// Registers game 9's components and data assets with the engine's type registry.
void RegisterGame09Types();

}  // namespace Quibblo::Game09
