/*
 * Answers the interactor's calls by passing them on to the arrangement, light, label and timelines
 * set in the scene; a missing arrangement, light, label or signal receiver throws with a message
 * naming it. SetArrangementPatternIndex decides which arrangement the later calls work on.
 * Contacts are gathered from the whole list of arrangements into one stream.
 */
#include "games/game08/presenter/GamePresenter.hpp"

#include <string>

#include "engine/core/Exception.hpp"
#include "games/common/ViewLookup.hpp"
#include "trellin/Extension/TimelinePlayerExtensions.hpp"

namespace Quibblo::Game08::Presenter {

View::Game::IArrangementPattern& GamePresenter::CurrentArrangementPattern() const {
  // A negative index turns into a very large unsigned number, so -1 fails the same range test as
  // an index past the end.
  const auto i = static_cast<size_t>(currentArrangementPatternIndex_);
  if (i >= arrangementPatternList.size() || !arrangementPatternList[i])
    throw puddle::InvalidOperationException("Game 8 has no arrangement at position " +
                                            std::to_string(currentArrangementPatternIndex_) + ".");
  return *arrangementPatternList[i];
}

View::Game::ILightMask& GamePresenter::Light() const {
  if (!lightMask) throw puddle::InvalidOperationException("The GamePresenter of game 8 has no lightMask set.");
  return *lightMask;
}

View::Game::ISlimeNameRenderer& GamePresenter::NameRenderer() const {
  if (!slimeNameRenderer) throw puddle::InvalidOperationException("The GamePresenter of game 8 has no slimeNameRenderer set.");
  return *slimeNameRenderer;
}

void GamePresenter::SetArrangementPatternIndex(int index) {
  currentArrangementPatternIndex_ = index;
  // Activation goes by the arrangement's own Index(), while CurrentArrangementPattern looks up by
  // list position, so entry 2 must report index 2.
  for (const auto& pattern : arrangementPatternList)
    if (auto* p = pattern.Get()) p->SetActive(p->Index() == index);
}

puddle::Observable<puddle::Unit> GamePresenter::FindOutAllSignalDidReceiveAsObservable() {
  if (!findOutAllSignalReceiver)
    throw puddle::InvalidOperationException("The GamePresenter of game 8 has no findOutAllSignalReceiver set.");
  return findOutAllSignalReceiver->DidReceiveAsObservable(kFindOutAll);
}

puddle::Task<void> GamePresenter::PerformPresentAsync(puddle::CancellationToken token) {
  return Trellin::TimelinePlayerExtensions::PlayAsync(timelinePresent, std::move(token));
}

puddle::Task<void> GamePresenter::PerformClearAsync(int index, puddle::CancellationToken token) {
  // The negative test comes first, so the cast to an unsigned size is made only on 0 and above.
  if (index < 0 || static_cast<size_t>(index) >= timelineClearList.size())
    throw puddle::InvalidOperationException("Game 8 has no clear timeline for the arrangement " + std::to_string(index) + ".");
  return Trellin::TimelinePlayerExtensions::PlayAsync(timelineClearList[static_cast<size_t>(index)], std::move(token));
}

puddle::Observable<Message::SlimeColliderMessage> GamePresenter::SlimeDidLightMaskEnterAsObservable() {
  auto target = Light().FindCollider();
  std::vector<puddle::Observable<Message::SlimeColliderMessage>> streams;
  // Inactive arrangements are joined in too; the light's collider is looked up once and handed to
  // each, and empty entries are skipped.
  for (const auto& pattern : arrangementPatternList)
    if (auto* p = pattern.Get()) streams.push_back(p->SlimeDidColliderEnterAsObservable(target));
  return puddle::Observable<Message::SlimeColliderMessage>::MergeAll(std::move(streams));
}

puddle::Observable<Message::SlimeColliderMessage> GamePresenter::SlimeDidLightMaskExitAsObservable() {
  auto target = Light().FindCollider();
  std::vector<puddle::Observable<Message::SlimeColliderMessage>> streams;
  for (const auto& pattern : arrangementPatternList)
    if (auto* p = pattern.Get()) streams.push_back(p->SlimeDidColliderExitAsObservable(target));
  return puddle::Observable<Message::SlimeColliderMessage>::MergeAll(std::move(streams));
}

std::vector<int> GamePresenter::LightMaskOverlappingSlimeList() {
  std::vector<int> indices;
  for (const auto& collider : Light().OverlapColliders()) {
    if (!collider) continue;
    // The Slime has to sit on the collider's own object; colliders without one are left out, so
    // the result may be empty.
    if (auto* slime = collider->Owner().GetComponent<View::Game::Slime>()) indices.push_back(slime->Index());
  }
  return indices;
}

}  // namespace Quibblo::Game08::Presenter
