#pragma once
namespace Quibblo::Game16 {

// Registers game 16's components and data assets with the engine's type registry.
void RegisterGame16Types();

}  // namespace Quibblo::Game16
