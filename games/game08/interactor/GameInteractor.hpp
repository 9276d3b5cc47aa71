#pragma once
// The rules of game 8: the child drags the light through the dark; every slime it touches is found
// (its animation, its name said and shown). When every slime of the arrangement has been found, a
// second later the clear timeline plays (its signal starts the jingle), the light goes back to the
// middle and the next arrangement comes, in scene order and round again.
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Disposable.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/rx/Subject.hpp"
#include "games/game08/presenter/IGamePresenter.hpp"

namespace Quibblo::Game08::Interactor {

class GameInteractor : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game08.Interactor.GameInteractor";
  static void Bind(puddle::BinderOf<GameInteractor> auto& b) {
    b.Field("audioClipFindOutAll", &GameInteractor::audioClipFindOutAll);
    b.Field("dragOffset", &GameInteractor::dragOffset);
    b.Field("gamePresenter", &GameInteractor::gamePresenter);
  }
  static constexpr double ShowTransitionNextWaitSeconds = 1.0;

  int ArrangementPatternIndex() const { return arrangementPatternIndex_; }
  const puddle::ReactiveCollection<int>& FoundSlimeIndexList() const { return foundSlimeIndexList_; }
  int LastLightenSlimeIndex() const { return lastLightenSlimeIndex_; }
  // The jingle started by the last clear has ended.
  bool FindOutAllPlayed() const { return findOutAllPlayed_.IsCompleted(); }

  void UpdateArrangementPatternIndex();
  void HandleSlimeLightMaskEnter(const Message::SlimeColliderMessage& message);
  void HandleFindOutAllSignal();

  puddle::Ref<puddle::AudioClip> audioClipFindOutAll;
  puddle::Vector2 dragOffset;
  puddle::Ref<Presenter::IGamePresenter> gamePresenter;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Presenter::IGamePresenter& GamePresenter() const;
  puddle::Task<void> StartGameAsync(puddle::CancellationToken token);
  puddle::Task<void> PrepareNextGameAsync(puddle::CancellationToken token);
  void StartObservingFindOutAllSignal();
  void StartObservingLightMaskDrag();
  void StartObservingSlimeWithLightMaskEvents();
  void LightMaskOnBeginDrag(puddle::Vector3 position);
  void LightMaskOnDrag(puddle::Vector3 position);
  void LightMaskOnEndDrag(puddle::Vector3 position);
  void UpdateSlimeNameShowStatus();
  puddle::Vector3 GetOffsetPosition(puddle::Vector3 position) const;

  int arrangementPatternIndex_ = -1;
  puddle::CompositeDisposable gameDisposable_;
  puddle::ReactiveCollection<int> foundSlimeIndexList_;
  // Completes when the jingle of the current clear has ended; replaced at each find-out-all signal.
  puddle::AsyncSubject<puddle::Unit> findOutAllPlayed_;
  int lastLightenSlimeIndex_ = -1;
};

}  // namespace Quibblo::Game08::Interactor
