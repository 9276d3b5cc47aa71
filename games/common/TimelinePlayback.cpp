/*
 * Starts a timeline and polls it until the end, as its wrap mode defines it, is reached; the same
 * finish test tells the cancel handler whether a held timeline may be left alone.
 */
#include "games/common/TimelinePlayback.hpp"

#include <limits>

#include "engine/task/Waits.hpp"

namespace Quibblo::Common {

bool IsTimelineFinished(const puddle::Ref<puddle::PlayableDirector>& player) {
  const puddle::PlayableDirector* p = player.Get();
  // A player that is gone counts as finished, so a wait on it ends instead of polling on.
  if (p == nullptr) return true;
  // The smallest positive double, so `< kEpsilon` holds only for zero or less: time 2.0 of 2.0 has
  // ended, 1.999 of 2.0 has not.
  constexpr double kEpsilon = std::numeric_limits<double>::denorm_min();
  switch (p->ExtrapolationMode()) {
    case puddle::DirectorWrapMode::Hold: return p->IsGraphValid() && p->Duration() - p->Time() < kEpsilon;
    case puddle::DirectorWrapMode::Loop: return false;
    case puddle::DirectorWrapMode::None:
      return !p->IsGraphValid() && p->State() == puddle::PlayState::Paused && p->Time() < kEpsilon;
  }
  throw puddle::ArgumentOutOfRangeException("player", "Unknown wrap mode of the timeline player.");
}

puddle::Task<void> PlayTimelineAsync(puddle::Ref<puddle::PlayableDirector> player, puddle::CancellationToken token) {
  if (!player) co_return;
  player->Play();
  if (token.IsCancellationRequested()) co_return;
  auto stopOnCancel = token.Register([player] {
    if (!player) return;
    if (player->ExtrapolationMode() == puddle::DirectorWrapMode::Hold && IsTimelineFinished(player)) return;
    player->Stop();
  });
  co_await puddle::WaitUntil([player] { return IsTimelineFinished(player); }, token);
}

}  // namespace Quibblo::Common
