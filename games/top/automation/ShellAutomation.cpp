/*
 * Adds one name to the automation hooks' object lookup and passes other names on to the resolver
 * that was there before. The star is looked up afresh at each request, so the answer follows
 * whichever gate is showing.
 */
#include "games/top/automation/ShellAutomation.hpp"

#include <algorithm>
#include <string>

#include "engine/automation/AutomationHooks.hpp"
#include "engine/core/Engine.hpp"
#include "trellin/UI/ParentalGatePanel.hpp"

namespace Quibblo::Top {
namespace {

// Returns the first match among the visible gates; a gate lacking a colour, icons or a button is
// passed over, and null means none matched.
puddle::SceneObject* CorrectStarOfShownGate() {
  using Quibblo::Trellin::UI::ParentalGatePanel;
  for (ParentalGatePanel* gate : puddle::Engine::Current().FindObjectsOfType<ParentalGatePanel>()) {
    if (!gate->OnVisibleSelf()) continue;
    auto colour = gate->CorrectStarColor();
    auto* stars = gate->starIcons.Get();
    if (!colour || !stars) continue;
    const auto& order = stars->StarOrder();
    auto it = std::find(order.begin(), order.end(), *colour);
    if (it == order.end()) continue;
    // Star order and button list run in parallel: a colour found third in the order has index 2
    // and belongs to button 2.
    auto index = static_cast<size_t>(it - order.begin());
    if (index >= stars->StarIconButtons().size()) continue;
    if (auto* button = stars->StarIconButtons()[index].Get()) return &button->Owner();
  }
  return nullptr;
}

}  // namespace

void InstallShellAutomation() {
  // This copy must be taken before the hook is replaced, or the earlier resolver would be lost.
  auto previous = puddle::AutomationHooks::ResolveObject();
  puddle::AutomationHooks::ResolveObject() = [previous](const std::string& path) -> puddle::SceneObject* {
    if (path == "ParentalGate.CorrectStar") return CorrectStarOfShownGate();
    return previous ? previous(path) : nullptr;
  };
}

}  // namespace Quibblo::Top
