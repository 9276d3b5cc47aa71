/*
 * Carries out the scene work that the interactor asks for. Calls about an area or a slime go
 * through Area, which searches the list each time, so nothing is cached. The timeline calls hand
 * back a task for the interactor to await.
 */
#include "games/game18/presenter/GamePresenter.hpp"

#include <string>

#include "games/common/ViewLookup.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Extension/TimelinePlayerExtensions.hpp"

namespace Quibblo::Game18::Presenter {

View::Game::ISlimeArea& GamePresenter::Area(Model::SlimeAreaType areaType) const {
  return Common::FindFirst(
      slimeAreaList, [areaType](const View::Game::ISlimeArea& a) { return a.AreaType() == areaType; },
      [areaType] { return "game 18 has no " + std::string(puddle::EnumName(areaType)) + " area"; });
}

// The handle is not kept: StartGame's resume releases the request.
void GamePresenter::EventHandlingPrevent() { (void)Trellin::EventPreventer::Prevent(); }
// Also called at the first StartGame, before the interactor has asked for any prevention.
void GamePresenter::EventHandlingResume() { Trellin::EventPreventer::Release(); }

puddle::Task<void> GamePresenter::PerformUniteAsync(puddle::CancellationToken token) {
  return Trellin::TimelinePlayerExtensions::PlayAsync(timelineUnite, std::move(token));
}

puddle::Task<void> GamePresenter::PerformMoveToNextAsync(puddle::CancellationToken token) {
  return Trellin::TimelinePlayerExtensions::PlayAsync(timelineMoveToNext, std::move(token));
}

void GamePresenter::PlayAudioClipOneShot(puddle::Ref<puddle::AudioClip> clip) {
  // Without a source or clip the sound is skipped and the round goes on.
  if (audioSource && clip) audioSource->PlayOneShot(clip, 1.0f);
}

}  // namespace Quibblo::Game18::Presenter
