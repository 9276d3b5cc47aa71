/*
 * Fills two registries in a single pass: component classes go to the TypeRegistry singleton under
 * their kTypeName, and one record class goes to PersistentRecordTypes under a full name and an
 * assembly name. The names come from constants of the classes, so none is spelled out here. A new
 * UI component needs its own entry before documents can use it by name.
 */
#include "trellin/UI/TrellinUiTypes.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "trellin/Core/PersistentRecordTypes.hpp"
#include "trellin/UI/BasicButton.hpp"
#include "trellin/UI/ExternalLinkButton.hpp"
#include "trellin/UI/FullScreenPanel.hpp"
#include "trellin/UI/Internal/Gauge/ProgressGauges.hpp"
#include "trellin/UI/Internal/ParentalGate/StarIcons.hpp"
#include "trellin/UI/Internal/SkipButton/ShownStates.hpp"
#include "trellin/UI/Internal/ThickCurtain/Character.hpp"
#include "trellin/UI/ParentalGatePanel.hpp"
#include "trellin/UI/Samples/UiDemoPresenter.hpp"
#include "trellin/UI/SignalBeltPanel.hpp"
#include "trellin/UI/ThickCurtainPanel.hpp"
#include "trellin/Vandrel/KeyboardEventBinder.hpp"

namespace Quibblo::Trellin::UI {

void RegisterTrellinUiTypes() {
  auto& types = puddle::TypeRegistry::Instance();
  // The template argument picks the class and the string is its key, so both must come from the
  // same class in each call.
  types.RegisterComponent<BasicButton>(BasicButton::kTypeName);
  types.RegisterComponent<Vandrel::Trellin::KeyboardEventBinder>(Vandrel::Trellin::KeyboardEventBinder::kTypeName);
  types.RegisterComponent<FullScreenPanel>(FullScreenPanel::kTypeName);
  types.RegisterComponent<SignalBeltPanel>(SignalBeltPanel::kTypeName);
  types.RegisterComponent<Internal::Gauge::ProgressAnchoredPosition>(Internal::Gauge::ProgressAnchoredPosition::kTypeName);
  types.RegisterComponent<Internal::Gauge::ProgressFillAmount>(Internal::Gauge::ProgressFillAmount::kTypeName);
  // This name has the same text as ThickCurtainPanel::Address, but here it identifies the type,
  // while the catalog uses the address to instantiate the layout.
  types.RegisterComponent<ThickCurtainPanel>(ThickCurtainPanel::kTypeName);
  types.RegisterComponent<Internal::ThickCurtain::Character>(Internal::ThickCurtain::Character::kTypeName);
  types.RegisterComponent<Internal::ParentalGate::StarIcons>(Internal::ParentalGate::StarIcons::kTypeName);
  types.RegisterComponent<ParentalGatePanel>(ParentalGatePanel::kTypeName);
  types.RegisterComponent<ExternalLinkButton>(ExternalLinkButton::kTypeName);
  types.RegisterComponent<Samples::UiDemoPresenter>(Samples::UiDemoPresenter::kTypeName);

  // ShownStates is a record for the store, not a component, which is why it bypasses the registry
  // above.
  PersistentRecordTypes::Register<Internal::SkipButton::ShownStates>(Internal::SkipButton::ShownStates::kFullName,
                                                                     Internal::SkipButton::ShownStates::kAssembly);
}

}  // namespace Quibblo::Trellin::UI
