/*
 * Finds the object for each request by searching the bound lists, then hands the request on: the
 * area by its type, the fall dispatcher by its slime index, the speech balloon by the product
 * colour. A request that finds no match throws an InvalidOperationException naming what was asked
 * for, while the two content queries, HasSpeechBalloon and SlimeMaterialGetFallCount, answer false
 * or 0 instead. Timeline methods return the task of the started playback, so the caller decides
 * whether to wait for it.
 */
#include "games/game04/presenter/GamePresenter.hpp"

#include <string>

#include "games/common/ViewLookup.hpp"
#include "trellin/Extension/TimelinePlayerExtensions.hpp"

namespace Quibblo::Game04::Presenter {

View::Game::IArea& GamePresenter::Area(AreaType area) const {
  return Common::FindFirst(
      areaList, [area](const View::Game::IArea& a) { return a.AreaType() == area; },
      [area] { return "game 4 has no " + std::string(puddle::EnumName(area)) + " area"; });
}

// The index is compared with each dispatcher's own SlimeIndex(), not with its place in the list:
// if the list holds dispatchers for slimes 2 and 0, asking for 0 yields the second one.
View::Game::ITimelineFallDispatcher& GamePresenter::FallDispatcher(int slimeIndex) const {
  return Common::FindFirst(
      timelineFallDispatcherList,
      [slimeIndex](const View::Game::ITimelineFallDispatcher& d) { return d.SlimeIndex() == slimeIndex; },
      [slimeIndex] { return "game 4 has no fall dispatcher for slime " + std::to_string(slimeIndex); });
}

// The role only words the exception text, so that the three signal methods can share this check
// and still say which receiver is absent.
const Common::IDispatchReceiver& GamePresenter::Receiver(const puddle::Ref<Common::DispatchReceiver>& receiver,
                                                         const char* role) {
  auto* r = receiver.Get();
  if (r == nullptr) throw puddle::InvalidOperationException(std::string("Game 4's presenter has no ") + role + " receiver.");
  return *r;
}

// This is a plain function, not a coroutine, so an unknown slime index throws from the call
// itself, before there is a task. The dispatcher then checks the fall index against its own list.
puddle::Task<void> GamePresenter::PerformFallAsync(int slimeIndex, int fallIndex, puddle::CancellationToken token) {
  return FallDispatcher(slimeIndex).PerformFallAsync(fallIndex, std::move(token));
}

puddle::Task<void> GamePresenter::PerformMoveToNextAsync(puddle::CancellationToken token) {
  return Trellin::TimelinePlayerExtensions::PlayAsync(timelineMoveToNext, std::move(token));
}

puddle::Task<void> GamePresenter::PerformShakeAsync(SlimeColor, puddle::CancellationToken token) {
  return Trellin::TimelinePlayerExtensions::PlayAsync(timelineShake, std::move(token));
}

puddle::Task<void> GamePresenter::ShowProductColorAsync(SlimeColor productColor, puddle::CancellationToken token) {
  auto balloons = timelineSpeechBalloonDictionary.ToDictionary();
  auto it = balloons.find(productColor);
  // An entry whose timeline reference is empty counts the same as no entry for that colour.
  if (it == balloons.end() || !it->second)
    throw puddle::InvalidOperationException("Game 4 has no speech balloon for " + std::string(puddle::EnumName(productColor)) +
                                            ".");
  return Trellin::TimelinePlayerExtensions::PlayAsync(it->second, std::move(token));
}

// Applies the same two conditions as ShowProductColorAsync but reports the result, so content can
// be checked without playing anything.
bool GamePresenter::HasSpeechBalloon(SlimeColor productColor) const {
  auto balloons = timelineSpeechBalloonDictionary;  // a copy: the lookup may rebuild its list
  auto found = balloons.ToDictionary();
  auto it = found.find(productColor);
  return it != found.end() && static_cast<bool>(it->second);
}

// Loops by hand rather than calling FallDispatcher, because a slime without a dispatcher must give
// 0 here and not an exception. Empty references in the list are skipped, and the first match
// decides.
int GamePresenter::SlimeMaterialGetFallCount(int slimeIndex) const {
  for (const auto& d : timelineFallDispatcherList)
    if (d && d->SlimeIndex() == slimeIndex) return d->FallCount();
  return 0;
}

void GamePresenter::PlayAudioClipOneShot(puddle::Ref<puddle::AudioClip> clip) {
  // Without a source or a clip the call does nothing, so missing sound never stops the game.
  if (audioSource && clip) audioSource->PlayOneShot(clip, 1.0f);
}

// The receiver is checked when the stream is asked for, so an unset one throws here and not at the
// first signal. The other two signal methods work the same way.
puddle::Observable<puddle::Unit> GamePresenter::EnableTapSignalDidReceiveAsObservable() {
  return Receiver(enableTapSignalReceiver, "enable-tap").DidReceiveAsObservable(Signal::EnableTap);
}
puddle::Observable<puddle::Unit> GamePresenter::LevelUpSignalDidReceivedAsObservable() {
  return Receiver(levelUpSignalReceiver, "level-up").DidReceiveAsObservable(Signal::LevelUp);
}
puddle::Observable<puddle::Unit> GamePresenter::MoveToNextSignalDidReceiveAsObservable() {
  return Receiver(moveToNextSignalReceiver, "move-to-next").DidReceiveAsObservable(Signal::MoveToNext);
}

}  // namespace Quibblo::Game04::Presenter
