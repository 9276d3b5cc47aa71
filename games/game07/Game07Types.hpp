#pragma once
namespace Quibblo::Game07 {

// Registers game 7's components and data assets with the engine's type registry.
void RegisterGame07Types();

}  // namespace Quibblo::Game07
