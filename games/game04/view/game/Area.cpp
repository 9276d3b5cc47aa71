/*
 * Carries out an area's work on the slimes it refers to. Calls for one slime go through Material
 * or Product, which throw with the area's scene path when the slime is absent, whereas the calls
 * for all material slimes pass over empty references. Taps of the separate slimes are joined into
 * one stream of keys.
 */
#include "games/game04/view/game/Area.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "games/common/ViewLookup.hpp"

namespace Quibblo::Game04::View::Game {

ISlimeContainerMaterial& Area::Material(int slimeIndex) const {
  return Common::FindByIndex(slimeContainerMaterialList, slimeIndex,
                             [this] { return "the area '" + Owner().Path() + "' has no material slime"; });
}

ISlimeContainerProduct& Area::Product() const {
  auto* product = slimeContainerProduct.Get();
  if (product == nullptr) throw puddle::InvalidOperationException("The area '" + Owner().Path() + "' has no product slime.");
  return *product;
}

puddle::Vector3 Area::Position() const { return Owner().Position(); }
void Area::SetPosition(puddle::Vector3 position) { Owner().SetPosition(position); }

void Area::AllSlimeMaterialsStartWaiting() {
  for (const auto& slime : slimeContainerMaterialList)
    if (auto* s = slime.Get()) s->StartWaiting();
}

// Builds the stream from the slimes listed at the moment of the call. Slimes added to the list
// later are not part of it.
puddle::Observable<int> Area::SlimeMaterialWillTapAsObservable() {
  std::vector<puddle::Observable<int>> streams;
  for (const auto& slime : slimeContainerMaterialList) {
    auto* s = slime.Get();
    if (s == nullptr) continue;
    // The key is read once and captured by value, since a tap itself carries no data. With slimes
    // keyed 0, 1 and 2, a tap on the last arrives as 2.
    const int key = s->Index();
    streams.push_back(s->WillTapAsObservable().Select([key](const puddle::Unit&) { return key; }));
  }
  return puddle::Observable<int>::MergeAll(std::move(streams));
}

void Area::SlimeProductSetActive(bool active) { Product().SetActive(active); }
void Area::SlimeProductSetColor(Common::Slime::SlimeColor color) { Product().SetColor(color); }

}  // namespace Quibblo::Game04::View::Game
