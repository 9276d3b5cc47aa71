#pragma once
namespace Quibblo::Game14 {

// Registers game 14's components and data assets with the engine's type registry.
void RegisterGame14Types();

}  // namespace Quibblo::Game14
