#pragma once
// Registers every component and data-asset type of the framework with the engine's type registry
// (once, before any document is read).

namespace Quibblo::Trellin {

void RegisterTrellinTypes();

}  // namespace Quibblo::Trellin
