/*
 * Carries out group calls by looping over the bound lists, and finds single slimes through one
 * lookup by index. The loops skip empty references, whereas a lookup that matches nothing throws
 * with the area's scene path in its message.
 */
#include "games/game18/view/game/SlimeArea.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "games/common/ViewLookup.hpp"

namespace Quibblo::Game18::View::Game {

ISlimeNormal& SlimeArea::Slime(int index) const {
  return Common::FindByIndex(slimeNormalList, index, [this] { return "the area '" + Owner().Path() + "' has no slime"; });
}

puddle::Vector3 SlimeArea::Position() const { return Owner().Position(); }
void SlimeArea::SetPosition(puddle::Vector3 position) { Owner().SetPosition(position); }

void SlimeArea::SetSlimeColor(Common::Slime::SlimeColor color) {
  for (const auto& renderer : slimeColorRendererList)
    if (auto* r = renderer.Get()) r->SetColor(color);
}

void SlimeArea::SlimeAllWait() {
  for (const auto& slime : slimeNormalList)
    if (auto* s = slime.Get()) s->Wait();
}

puddle::Observable<int> SlimeArea::SlimeWillTapAsObservable() {
  std::vector<puddle::Observable<int>> streams;
  for (const auto& slime : slimeNormalList) {
    auto* s = slime.Get();
    if (s == nullptr) continue;
    // Read once, when the stream is built: if a slime's index changes later, streams already
    // handed out still report the old one.
    int index = s->Index();
    streams.push_back(s->WillTapAsObservable().Select([index](const puddle::Unit&) { return index; }));
  }
  return puddle::Observable<int>::MergeAll(std::move(streams));
}

}  // namespace Quibblo::Game18::View::Game
