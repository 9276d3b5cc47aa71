/*
 * Merges the streams of the single bells into one for presses and one for releases, and answers
 * whether one of them is held. Both streams go through MergeOf, which differs only in the stream
 * it selects.
 */
#include "games/game11/view/game/HandbellCollection.hpp"

namespace Quibblo::Game11::View::Game {

namespace {

template <class Select>
puddle::Observable<Model::HandbellPitch> MergeOf(const std::vector<puddle::Ref<Handbell>>& bells, Select select) {
  std::vector<puddle::Observable<Model::HandbellPitch>> streams;
  for (const auto& bell : bells)
    if (bell) streams.push_back(select(static_cast<const IHandbell&>(*bell)));
  return puddle::Observable<Model::HandbellPitch>::MergeAll(std::move(streams));
}

}  // namespace

puddle::Observable<Model::HandbellPitch> HandbellCollection::OnTaikoPressAsObservable() const {
  return MergeOf(handbellList, [](const IHandbell& bell) { return bell.OnTaikoPressAsObservable(); });
}

puddle::Observable<Model::HandbellPitch> HandbellCollection::OnTaikoReleaseAsObservable() const {
  return MergeOf(handbellList, [](const IHandbell& bell) { return bell.OnTaikoReleaseAsObservable(); });
}

bool HandbellCollection::isTapEach() const {
  for (const auto& bell : handbellList)
    if (bell && bell->isTap()) return true;
  return false;
}

}  // namespace Quibblo::Game11::View::Game
