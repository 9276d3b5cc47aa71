#pragma once
// Registers the shell's component and record types with the engine's type registry.
namespace Quibblo::Top {

void RegisterTopTypes();

}  // namespace Quibblo::Top
