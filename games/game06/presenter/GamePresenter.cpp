/*
 * Looks up an area by its type on every call, and starts the two kinds of playback that belong to
 * no area: the kana voice and the timeline of the slide. Both playback methods pass the caller's
 * token on and hand back the extension's own task.
 */
#include "games/game06/presenter/GamePresenter.hpp"

#include <string>

#include "games/common/ViewLookup.hpp"
#include "trellin/Extension/AudioSourceExtensions.hpp"
#include "trellin/Extension/TimelinePlayerExtensions.hpp"

namespace Quibblo::Game06::Presenter {

View::Game::IArea& GamePresenter::Area(Model::AreaType area) const {
  return Common::FindFirst(
      areaList, [area](const View::Game::Area& a) { return a.AreaType() == area; },
      [area] { return "game 6 has no " + std::string(puddle::EnumName(area)) + " area"; });
}

puddle::Task<void> GamePresenter::PlayCharacterAudioClipAsync(puddle::Ref<puddle::AudioClip> clip,
                                                              puddle::CancellationToken token) {
  // Since this method is no coroutine, a missing source throws at the call itself and not later
  // through the task.
  if (!audioSourceCharacter)
    throw puddle::InvalidOperationException("The GamePresenter of game 6 has no audioSourceCharacter set.");
  // Only the character just tapped is heard: a quick second tap cuts the first voice short instead
  // of speaking over it.
  audioSourceCharacter->Stop();
  return Trellin::AudioSourceExtensions::PlayOneShotAsync(audioSourceCharacter, std::move(clip), 1.0f, std::move(token));
}

puddle::Task<void> GamePresenter::PerformMoveToNextAsync(puddle::CancellationToken token) {
  return Trellin::TimelinePlayerExtensions::PlayAsync(timelineMoveToNext, std::move(token));
}

}  // namespace Quibblo::Game06::Presenter
