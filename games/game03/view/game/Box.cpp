/*
 * Turns requests to a box into animator triggers, renderer colours and the visibility of its
 * content objects. SetContent has to come before Open, because Open chooses its trigger from the
 * content stored there. Taps come from a pointer trigger component that is looked up or added on
 * first use.
 */
#include "games/game03/view/game/Box.hpp"

#include <string>

#include "engine/core/Exception.hpp"
#include "games/common/ComponentLookup.hpp"

namespace Quibblo::Game03::View::Game {

using Model::BoxContentType;

Common::ObservablePointerDownTrigger& Box::PointerDownTrigger() {
  // Kept after the first call, so later subscribers share the same trigger component.
  if (!pointerDownTrigger_) pointerDownTrigger_ = Common::GetOrAddComponent<Common::ObservablePointerDownTrigger>(Owner());
  return *pointerDownTrigger_;
}

void Box::ApplyColorSet(const BoxColors& colors) {
  for (auto& pair : colorItemDictionary) {
    // An item with no renderers is skipped before the lookup, so a scheme may leave out a colour
    // that this box does not use. A used item without a colour throws.
    if (pair.value.empty()) continue;
    auto it = colors.find(pair.key);
    if (it == colors.end())
      throw puddle::InvalidOperationException("The colour scheme has no " + std::string(puddle::EnumName(pair.key)) +
                                              " colour for the box '" + Owner().Path() + "'.");
    for (const auto& renderer : pair.value)
      if (auto* r = renderer.Get()) r->SetColor(it->second);
  }
}

void Box::Fire(const char* trigger) {
  if (animator) animator->SetTrigger(trigger);
}

void Box::Close() { Fire(AnimatorParameter::Close); }
void Box::StartWaiting() { Fire(AnimatorParameter::Wait); }

void Box::Open() {
  // The three item contents share one trigger; only the mimic has its own. The throw below is
  // reached only when content_ holds a value outside the enum.
  switch (content_) {
    case BoxContentType::Cake:
    case BoxContentType::Donut:
    case BoxContentType::Medal: Fire(AnimatorParameter::OpenItem); return;
    case BoxContentType::Mimic: Fire(AnimatorParameter::OpenMimic); return;
  }
  throw puddle::ArgumentOutOfRangeException("The box '" + Owner().Path() + "' holds an unknown content (" +
                                            std::to_string(static_cast<int>(content_)) + ").");
}

void Box::SetContent(BoxContentType content) {
  content_ = content;
  // Exactly the objects whose key matches stay active: for Donut, the Cake, Medal and Mimic
  // objects are switched off. A content with no entry leaves the box showing none of them.
  for (auto& pair : contentObjectDictionary)
    if (auto* object = pair.value.Get()) object->SetActive(pair.key == content_);
}

puddle::Observable<puddle::Unit> Box::WillTapAsObservable() { return PointerDownTrigger().OnPointerDownAsObservable(); }

}  // namespace Quibblo::Game03::View::Game
