/*
 * Breaks calls on a whole area down into calls on its buttons and its slime, and joins the taps of
 * many buttons into one stream of keys. Button and Slime throw with the area's scene path when the
 * part is not there, while the calls that go over all buttons skip empty references.
 */
#include "games/game06/view/game/Area.hpp"

#include "engine/core/SceneObject.hpp"
#include "games/common/ViewLookup.hpp"

namespace Quibblo::Game06::View::Game {

IButtonCharacter& Area::Button(int index) const {
  return Common::FindByIndex(buttonCharacterList, index, [this] { return "the area '" + Owner().Path() + "' has no button"; });
}

ISlimeNormal& Area::Slime() const {
  if (!slimeNormal) throw puddle::InvalidOperationException("The area '" + Owner().Path() + "' has no slime set.");
  return *slimeNormal;
}

puddle::Vector3 Area::Position() const { return Owner().Position(); }
void Area::SetPosition(puddle::Vector3 position) { Owner().SetPosition(position); }

puddle::Observable<int> Area::CharacterWillTapAsObservable() {
  std::vector<puddle::Observable<int>> streams;
  ForEachShown([&](ButtonCharacter& b) {
    // The key is copied into the mapping, so the stream keeps reporting the key the button had at
    // this point: a button with index 3 turns each pointer down into a 3.
    const int key = b.Index();
    streams.push_back(b.WillTapAsObservable().Select([key](const puddle::Unit&) { return key; }));
  });
  return puddle::Observable<int>::MergeAll(std::move(streams));
}

puddle::Observable<int> Area::CharacterDidTapAsObservable() {
  std::vector<puddle::Observable<int>> streams;
  ForEachShown([&](ButtonCharacter& b) {
    const int key = b.Index();
    streams.push_back(b.DidTapAsObservable().Select([key](const puddle::Unit&) { return key; }));
  });
  return puddle::Observable<int>::MergeAll(std::move(streams));
}

void Area::CharacterAllResetTextColor() {
  for (const auto& button : buttonCharacterList)
    if (auto* b = button.Get()) b->ResetTextColor();
}

void Area::CharacterAllStop() {
  ForEachShown([](ButtonCharacter& b) { b.Stop(); });
}

void Area::CharacterAllWait() {
  ForEachShown([](ButtonCharacter& b) { b.Wait(); });
}

}  // namespace Quibblo::Game06::View::Game
