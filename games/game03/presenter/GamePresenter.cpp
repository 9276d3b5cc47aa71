/*
 * Finds the row or timeline that a caller names by enum value and acts on it. Each lookup turns a
 * serialized dictionary into a map, and treats an absent key and an empty reference alike. Asking
 * for a missing row or playing a missing content timeline throws, HasBoxContentTimeline answers
 * the same question without throwing, and a missing audio source or clip is passed over in
 * silence.
 */
#include "games/game03/presenter/GamePresenter.hpp"

#include <string>

#include "engine/core/Exception.hpp"
#include "trellin/Extension/TimelinePlayerExtensions.hpp"

namespace Quibblo::Game03::Presenter {

View::Game::IArea& GamePresenter::Area(AreaType area) const {
  auto areas = areaDictionary;  // copied into an ordinary map on each use
  auto found = areas.ToDictionary();
  auto it = found.find(area);
  // The reference returned below is to the row itself, not to the local map, so it stays usable
  // after this call's copy is gone.
  if (it == found.end() || !it->second)
    throw puddle::InvalidOperationException("Game 3 has no " + std::string(puddle::EnumName(area)) + " row.");
  return *it->second;
}

void GamePresenter::PlayBoxContent(Model::BoxContentType content) {
  auto timelines = timelineBoxContentDictionary.ToDictionary();
  auto it = timelines.find(content);
  if (it == timelines.end() || !it->second)
    throw puddle::InvalidOperationException("Game 3 has no timeline for the content " + std::string(puddle::EnumName(content)) +
                                            ".");
  it->second->PlayFromStart();
}

bool GamePresenter::HasBoxContentTimeline(Model::BoxContentType content) const {
  auto timelines = timelineBoxContentDictionary;
  auto found = timelines.ToDictionary();
  auto it = found.find(content);
  return it != found.end() && static_cast<bool>(it->second);
}

puddle::Task<void> GamePresenter::PerformMoveToNextAsync(puddle::CancellationToken token) {
  return Trellin::TimelinePlayerExtensions::PlayAsync(timelineMoveToNext, std::move(token));
}

void GamePresenter::PlayAudioClipOneShot(puddle::Ref<puddle::AudioClip> clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip, 1.0f);
}

}  // namespace Quibblo::Game03::Presenter
