#pragma once
namespace Quibblo::Game08 {

// Registers game 8's components and data assets with the engine's type registry.
void RegisterGame08Types();

}  // namespace Quibblo::Game08
