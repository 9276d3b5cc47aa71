#pragma once
// Names for automation scripts that stand for what a grown-up reads off the screen:
//   "ParentalGate.CorrectStar"  the star the shown parental gate asks for (the gate names its colour
//                               in writing; a script cannot read, so it asks by this name).
namespace Quibblo::Top {

void InstallShellAutomation();

}  // namespace Quibblo::Top
