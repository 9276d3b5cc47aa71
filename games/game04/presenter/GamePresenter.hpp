/*
 * The presenter's own data is the set of references named in Bind; it keeps no record of the round
 * being played. Area calls search areaList afresh each time and pass straight on to the area
 * found, which in turn finds the slime by its key. Nothing is cached, so a change to a list takes
 * effect at the next call. Longer operations and those that need a check of their own are in the
 * source file.
 */
#pragma once
// Game 4's presenter: reaches the two areas through IArea and the falls through their dispatchers,
// plays the shaking, balloon and slide timelines, and passes on the three timeline signals.
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/common/DispatchReceiver.hpp"
#include "games/game04/presenter/IGamePresenter.hpp"
#include "games/game04/view/game/Area.hpp"
#include "games/game04/view/game/TimelineFallDispatcher.hpp"
#include "trellin/Core/PresenterBase.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game04::Presenter {

class GamePresenter : public Trellin::PresenterBase, public IGamePresenter {
 public:
  // Written out as text, so renaming the class or its namespace does not change this string by
  // itself.
  static constexpr const char* kTypeName = "Quibblo.Game04.Presenter.GamePresenter";
  // Each name is asked of its own receiver field: EnableTap of enableTapSignalReceiver, LevelUp of
  // levelUpSignalReceiver, MoveToNext of moveToNextSignalReceiver. Swapping a name or a receiver
  // alone would make a stream listen for the wrong thing.
  struct Signal {
    static constexpr const char* EnableTap = "DispatchEnableTap";
    static constexpr const char* LevelUp = "DispatchLevelUp";
    static constexpr const char* MoveToNext = "DispatchMoveToNext";
  };
  // The quoted names are separate from the member names: renaming a member in C++ leaves its bound
  // name as it was, and both must be kept paired by hand.
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("areaList", &GamePresenter::areaList);
    b.Field("audioSource", &GamePresenter::audioSource);
    b.Field("enableTapSignalReceiver", &GamePresenter::enableTapSignalReceiver);
    b.Field("levelUpSignalReceiver", &GamePresenter::levelUpSignalReceiver);
    b.Field("moveToNextSignalReceiver", &GamePresenter::moveToNextSignalReceiver);
    b.Field("timelineFallDispatcherList", &GamePresenter::timelineFallDispatcherList);
    b.Field("timelineMoveToNext", &GamePresenter::timelineMoveToNext);
    b.Field("timelineShake", &GamePresenter::timelineShake);
    b.Field("timelineSpeechBalloonDictionary", &GamePresenter::timelineSpeechBalloonDictionary);
  }

  puddle::Task<void> PerformFallAsync(int slimeIndex, int fallIndex, puddle::CancellationToken token) override;
  puddle::Task<void> PerformMoveToNextAsync(puddle::CancellationToken token) override;
  puddle::Task<void> PerformShakeAsync(SlimeColor productColor, puddle::CancellationToken token) override;
  void PlayAudioClipOneShot(puddle::Ref<puddle::AudioClip> clip) override;
  puddle::Task<void> ShowProductColorAsync(SlimeColor productColor, puddle::CancellationToken token) override;
  // Reading and moving an area go through the same lookup, so both throw for a type that no area
  // carries.
  puddle::Vector3 AreaGetPosition(AreaType area) const override { return Area(area).Position(); }
  void AreaSetPosition(AreaType area, puddle::Vector3 position) override { Area(area).SetPosition(position); }
  void AllSlimeMaterialsStartWaiting(AreaType area) override { Area(area).AllSlimeMaterialsStartWaiting(); }
  puddle::Observable<puddle::Unit> EnableTapSignalDidReceiveAsObservable() override;
  puddle::Observable<puddle::Unit> LevelUpSignalDidReceivedAsObservable() override;
  puddle::Observable<puddle::Unit> MoveToNextSignalDidReceiveAsObservable() override;
  // Counts list entries and says nothing of their keys. With three slimes keyed 1, 2 and 3 the
  // count is 3, yet key 0 is not found, so looping from 0 to count - 1 works only if the keys are
  // numbered that way.
  int SlimeMaterialGetCount(AreaType area) const override { return Area(area).SlimeMaterialGetCount(); }
  // Two lookups happen here, first the area and then the slime's key within it, and either one
  // throws when it finds nothing. The other calls that take an area and a slime index behave
  // alike.
  SlimeColor SlimeMaterialGetColor(AreaType area, int slimeIndex) const override {
    return Area(area).SlimeMaterialGetColor(slimeIndex);
  }
  puddle::Vector3 SlimeMaterialGetPosition(AreaType area, int slimeIndex) const override {
    return Area(area).SlimeMaterialGetPosition(slimeIndex);
  }
  puddle::Vector3 SlimeMaterialGetRotation(AreaType area, int slimeIndex) const override {
    return Area(area).SlimeMaterialGetRotation(slimeIndex);
  }
  void SlimeMaterialSetActive(AreaType area, int slimeIndex, bool active) override {
    Area(area).SlimeMaterialSetActive(slimeIndex, active);
  }
  void SlimeMaterialSetPosition(AreaType area, int slimeIndex, puddle::Vector3 position) override {
    Area(area).SlimeMaterialSetPosition(slimeIndex, position);
  }
  void SlimeMaterialSetRotation(AreaType area, int slimeIndex, puddle::Vector3 rotation) override {
    Area(area).SlimeMaterialSetRotation(slimeIndex, rotation);
  }
  void SlimeMaterialSetTapActive(AreaType area, int slimeIndex, bool active) override {
    Area(area).SlimeMaterialSetTapActive(slimeIndex, active);
  }
  // The emitted number is a slime's key, so it can be passed back as slimeIndex to the other calls
  // for the same area.
  puddle::Observable<int> SlimeMaterialWillTapAsObservable(AreaType area) override {
    return Area(area).SlimeMaterialWillTapAsObservable();
  }
  void SlimeProductSetColor(AreaType area, SlimeColor color) override { Area(area).SlimeProductSetColor(color); }
  void SlimeProductSetActive(AreaType area, bool active) override { Area(area).SlimeProductSetActive(active); }
  int SlimeMaterialGetFallCount(int slimeIndex) const override;
  bool HasSpeechBalloon(SlimeColor productColor) const override;

  // The first area of a type wins; a second one with the same type is not reached through this
  // class.
  std::vector<puddle::Ref<View::Game::Area>> areaList;
  // Optional: PlayAudioClipOneShot stays silent when it is empty.
  puddle::Ref<puddle::AudioSource> audioSource;
  // This receiver and the two below are required once their stream is asked for, as Receiver
  // throws on an empty one.
  puddle::Ref<Common::DispatchReceiver> enableTapSignalReceiver;
  puddle::Ref<Common::DispatchReceiver> levelUpSignalReceiver;
  puddle::Ref<Common::DispatchReceiver> moveToNextSignalReceiver;
  // Order matters only if two dispatchers carry the same slime index, in which case the first is
  // used.
  std::vector<puddle::Ref<View::Game::TimelineFallDispatcher>> timelineFallDispatcherList;
  puddle::Ref<puddle::PlayableDirector> timelineMoveToNext;
  puddle::Ref<puddle::PlayableDirector> timelineShake;
  // Keyed by the colour that comes out of the mix, not by the colours put in.
  Trellin::EnumSerializableDictionary<SlimeColor, puddle::Ref<puddle::PlayableDirector>> timelineSpeechBalloonDictionary;

 private:
  // The first area of that kind; InvalidOperationException when there is none.
  View::Game::IArea& Area(AreaType area) const;
  // Throws InvalidOperationException when no dispatcher has that index; SlimeMaterialGetFallCount
  // is the query that tolerates this.
  View::Game::ITimelineFallDispatcher& FallDispatcher(int slimeIndex) const;
  static const Common::IDispatchReceiver& Receiver(const puddle::Ref<Common::DispatchReceiver>& receiver, const char* role);
};

}  // namespace Quibblo::Game04::Presenter
