/*
 * Declares the component that owns the round state: the colour index, the slime statuses and the
 * stored layout. Scene data supplies the presenter, colours and fall points, and all animation is
 * requested through IGamePresenter. The methods depend on the order in which Awake and
 * PrepareNextGameAsync call them, so calling one alone can leave statuses and scene out of step.
 */
#pragma once
// The rules of game 18: a tapped slime vanishes, reappears at the next fall start point and drops
// while the others freeze; when all have landed they unite and the next colour's group slides in.
// Multi-touch is off while the scene lives.
#include <map>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Disposable.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/game18/model/SlimeAreaType.hpp"
#include "games/game18/model/SlimeStatus.hpp"
#include "games/game18/presenter/IGamePresenter.hpp"

namespace Quibblo::Game18::Interactor {

class GameInteractor : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game18.Interactor.GameInteractor";
  static void Bind(puddle::BinderOf<GameInteractor> auto& b) {
    b.Field("audioClipTransition", &GameInteractor::audioClipTransition);
    b.Field("enabledSlimeColorList", &GameInteractor::enabledSlimeColorList);
    b.Field("gamePresenter", &GameInteractor::gamePresenter);
    b.Field("fallStartPositionList", &GameInteractor::fallStartPositionList);
  }

  int CurrentPatternIndex() const { return currentPatternIndex_; }
  bool OriginalMultiTouchEnabled() const { return originalMultiTouchEnabled_; }
  // Slimes are identified by index: entry i is the status of the presenter's slime i.
  const puddle::ReactiveCollection<Model::SlimeStatus>& SlimeStatusList() const { return slimeStatusList_; }
  const std::map<Model::SlimeAreaType, puddle::Vector3>& AreaOriginalPositionDictionary() const { return areaOriginalPositions_; }
  const std::vector<puddle::Vector3>& SlimeOriginalPositionList() const { return slimeOriginalPositions_; }

  void StoreOriginalPositions();
  void UpdateCurrentPatternIndex();
  void InitializeSlimeColor();
  void InitializeSlimeStatus();
  // Only adds missing entries and never removes any.
  void PrepareSlimeStatusList();
  void MakeAllSlimeStatusWaiting();
  void StartGame(puddle::CancellationToken token);
  void StartObservingSlimeWillTap(puddle::CancellationToken token);
  // Several of these can run at the same time, one for each slime on its way down.
  puddle::Task<void> HandleSlimeWillTap(int index, puddle::CancellationToken token);
  int CalculateFallStartPositionIndex() const;
  bool IsSlimeFallingOrFallen(int index) const;
  void StopWaitingSlimes();
  void SlimeRestartWaiting();
  void StartObservingAllSlimesFallen(puddle::CancellationToken token);
  puddle::Task<void> Unite(puddle::CancellationToken token);
  puddle::Task<void> PrepareNextGameAsync(puddle::CancellationToken token);
  void RestoreOriginalPositions();
  void MakeAllSlimeTapEnabled();

  // Played as the next group starts to slide in.
  puddle::Ref<puddle::AudioClip> audioClipTransition;
  // Must hold at least one colour, or UpdateCurrentPatternIndex throws. Rounds go through it in
  // order and then start over.
  std::vector<Common::Slime::SlimeColor> enabledSlimeColorList;
  // Required: the private accessor throws when it is not set.
  puddle::Ref<Presenter::IGamePresenter> gamePresenter;
  // Used in the order of the taps, not by slime index: the first slime tapped drops from entry 0,
  // whichever it is.
  std::vector<puddle::Vector2> fallStartPositionList;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Presenter::IGamePresenter& GamePresenter() const;

  std::map<Model::SlimeAreaType, puddle::Vector3> areaOriginalPositions_;
  // One before the first colour, because the index is advanced before each use.
  int currentPatternIndex_ = -1;
  // Holds the subscriptions of the current round only.
  puddle::CompositeDisposable gameDisposable_;
  bool originalMultiTouchEnabled_ = true;
  std::vector<puddle::Vector3> slimeOriginalPositions_;
  // Observed as well as read: each Replace runs the check for a finished round, even when the
  // status stays the same.
  puddle::ReactiveCollection<Model::SlimeStatus> slimeStatusList_;
};

}  // namespace Quibblo::Game18::Interactor
