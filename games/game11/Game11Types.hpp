#pragma once
namespace Quibblo::Game11 {

// Registers game 11's components and data assets with the engine's type registry.
void RegisterGame11Types();

}  // namespace Quibblo::Game11
