/*
 * Passes calls for a whole row to its boxes and joins the boxes' events into one stream per event
 * kind. Calls for a single box go through BoxAt, which throws on a bad position, whereas the calls
 * for all boxes and the merged streams skip empty slots. Moving the row moves the scene object
 * that owns this component.
 */
#include "games/game03/view/game/Area.hpp"

#include <string>

#include "engine/core/Exception.hpp"
#include "engine/core/SceneObject.hpp"

namespace Quibblo::Game03::View::Game {

IBox& Area::BoxAt(int boxIndex) const {
  // The sign is tested before the cast, since a negative int would become a huge size_t. With
  // three boxes, 0 to 2 pass, and -1 and 3 throw, as does an empty slot.
  if (boxIndex < 0 || boxIndex >= BoxCount() || !boxList[static_cast<size_t>(boxIndex)])
    throw puddle::ArgumentOutOfRangeException("The row '" + Owner().Path() + "' has no box at " + std::to_string(boxIndex) +
                                              " (" + std::to_string(BoxCount()) + " boxes).");
  return *boxList[static_cast<size_t>(boxIndex)];
}

puddle::Vector3 Area::Position() const { return Owner().Position(); }
void Area::SetPosition(puddle::Vector3 position) { Owner().SetPosition(position); }

void Area::AllBoxesApplyColorSet(const BoxColors& colors) {
  for (const auto& box : boxList)
    if (auto* b = box.Get()) b->ApplyColorSet(colors);
}

void Area::AllBoxesStartWaiting() {
  for (const auto& box : boxList)
    if (auto* b = box.Get()) b->StartWaiting();
}

puddle::Observable<int> Area::MergeBoxStreams(const std::function<puddle::Observable<puddle::Unit>(IBox&)>& stream) const {
  std::vector<puddle::Observable<int>> streams;
  for (const auto& box : boxList) {
    auto* b = box.Get();
    if (b == nullptr) continue;
    // The number sent is the box's own index field, not its place in boxList. A tap on the box
    // with index 2 emits 2, which opens the same box through BoxOpen(2) only if it also stands
    // third in the list.
    const int index = b->Index();
    streams.push_back(stream(*b).Select([index](const puddle::Unit&) { return index; }));
  }
  return puddle::Observable<int>::MergeAll(std::move(streams));
}

puddle::Observable<int> Area::BoxWillTapAsObservable() {
  return MergeBoxStreams([](IBox& b) { return b.WillTapAsObservable(); });
}
puddle::Observable<int> Area::BoxWillOpenAsObservable() {
  return MergeBoxStreams([](IBox& b) { return b.WillOpenAsObservable(); });
}
puddle::Observable<int> Area::BoxDidOpenAsObservable() {
  return MergeBoxStreams([](IBox& b) { return b.DidOpenAsObservable(); });
}

}  // namespace Quibblo::Game03::View::Game
