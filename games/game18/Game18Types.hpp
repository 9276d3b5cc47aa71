#pragma once
namespace Quibblo::Game18 {

// Registers game 18's components and data assets with the engine's type registry.
void RegisterGame18Types();

}  // namespace Quibblo::Game18
