#pragma once
namespace Quibblo::Common {

// Registers the slime common components and data assets with the engine's type registry.
void RegisterCommonTypes();

}  // namespace Quibblo::Common
