#pragma once

namespace Quibblo::Trellin::UI {

// Registers the framework UI's component types for documents and its persistent record types for
// the store. Call once at start-up, before the first scene loads; calling again does no harm.
void RegisterTrellinUiTypes();

}  // namespace Quibblo::Trellin::UI
