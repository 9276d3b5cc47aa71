#pragma once
namespace Quibblo::Game17 {

// Registers game 17's components and data assets with the engine's type registry.
void RegisterGame17Types();

}  // namespace Quibblo::Game17
