/*
 * Fans layout-wide calls out to the slimes in the list, skipping empty entries, and resolves
 * single slimes by index. The taps of the separate slimes are joined into one stream of slime
 * indices.
 */
#include "games/game01/view/game/LayoutPattern.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "games/common/ViewLookup.hpp"

namespace Quibblo::Game01::View::Game {

ISlimeContainer& LayoutPattern::Slime(int slimeIndex) const {
  return Common::FindByIndex(slimeContainerList, slimeIndex,
                             [this] { return "the layout " + std::to_string(index) + " has no slime"; });
}

// Switches the whole scene object that carries this component.
void LayoutPattern::SetActive(bool active) { Owner().SetActive(active); }

void LayoutPattern::SetSlimeShapeColliderDictionary(std::shared_ptr<const Model::ShapeColliderDictionary> dictionary) {
  for (const auto& slime : slimeContainerList)
    if (auto* s = slime.Get()) s->SetShapeColliderDictionary(dictionary);
}

void LayoutPattern::SetSlimeSpeed(Model::SlimeSpeed speed) {
  for (const auto& slime : slimeContainerList)
    if (auto* s = slime.Get()) s->SetSpeed(speed);
}

void LayoutPattern::AllSlimesStartMoving() {
  for (const auto& slime : slimeContainerList)
    if (auto* s = slime.Get()) s->StartMoving();
}

void LayoutPattern::AllSlimesStartWaiting() {
  for (const auto& slime : slimeContainerList)
    if (auto* s = slime.Get()) s->StartWaiting();
}

puddle::Observable<int> LayoutPattern::SlimeWillTapAsObservable() {
  std::vector<puddle::Observable<int>> streams;
  for (const auto& slime : slimeContainerList) {
    auto* s = slime.Get();
    if (s == nullptr) continue;
    // The index is read once, when the stream is built, and captured by value; the lambda holds no
    // pointer to the slime.
    int slimeIndex = s->Index();
    // The slime's own stream only says that it was tapped, so the index is attached here: a tap on
    // slime 2 emits 2.
    streams.push_back(s->WillTapAsObservable().Select([slimeIndex](const puddle::Unit&) { return slimeIndex; }));
  }
  return puddle::Observable<int>::MergeAll(std::move(streams));
}

}  // namespace Quibblo::Game01::View::Game
