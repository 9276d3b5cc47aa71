#pragma once
// The rules of game 4: the child picks two slimes, which fall into the bowl; a pair in the mixing
// table hides the other colours, shakes and shows the product colour with its balloon; after the
// level-up jingle the scene slides on and the round starts afresh.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "engine/content/ContentCheck.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Disposable.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/task/Task.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/game04/model/AreaType.hpp"
#include "games/game04/model/ColorMatrix.hpp"
#include "games/game04/presenter/IGamePresenter.hpp"

namespace Quibblo::Game04::Interactor {

class GameInteractor : public puddle::Component, public puddle::IContentCheck {
 public:
  using AreaType = Model::AreaType;
  using SlimeColor = Common::Slime::SlimeColor;
  static constexpr const char* kTypeName = "Quibblo.Game04.Interactor.GameInteractor";
  static void Bind(puddle::BinderOf<GameInteractor> auto& b) {
    b.Field("audioClipTap", &GameInteractor::audioClipTap);
    b.Field("audioClipLevelUp", &GameInteractor::audioClipLevelUp);
    b.Field("audioClipTransition", &GameInteractor::audioClipTransition);
    b.Field("colorMatrixList", &GameInteractor::colorMatrixList);
    b.Field("gamePresenter", &GameInteractor::gamePresenter);
  }

  GameInteractor();

  const std::map<AreaType, puddle::Vector3>& AreaOriginalPositionDictionary() const { return areaOriginalPositions_; }
  const std::vector<puddle::Vector3>& SlimeMaterialsOriginalPositionList() const { return slimeOriginalPositions_; }
  const std::vector<puddle::Vector3>& SlimeMaterialsOriginalRotationList() const { return slimeOriginalRotations_; }
  const std::vector<SlimeColor>& SelectedSlimeColorList() const { return selectedSlimeColors_; }
  // Completes when this round's level-up jingle has finished; complete from the start, so that a
  // move to the next round before any level-up does not wait.
  const puddle::AsyncSubject<puddle::Unit>& LevelUpPlayedSubject() const { return levelUpPlayed_; }

  // The first entry of the mixing table for these colours, in list order.
  std::optional<Model::ColorMatrix> FindColorMatrix(const std::vector<SlimeColor>& colors) const;

  // Every pair of material slimes the child can pick has an entry in the mixing table, every
  // product colour a balloon, and every slime the two falls of a round.
  std::vector<std::string> CheckContent() const override;

  puddle::Ref<puddle::AudioClip> audioClipTap;
  puddle::Ref<puddle::AudioClip> audioClipLevelUp;
  puddle::Ref<puddle::AudioClip> audioClipTransition;
  std::vector<Model::ColorMatrix> colorMatrixList;
  puddle::Ref<Presenter::IGamePresenter> gamePresenter;

  // A round takes two picks.
  static constexpr int kPicksPerRound = 2;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Presenter::IGamePresenter& GamePresenter() const;
  void StoreOriginalPositions();
  void StartGame();
  void StartObservingSlimeWillTap();
  void HandleSlimeWillTap(int slimeIndex);
  puddle::Task<void> PickAsync(int slimeIndex, int fallIndex, std::optional<Model::ColorMatrix> matrix,
                               puddle::CancellationToken token);
  void HandleLevelUpSignal();
  puddle::Task<void> PrepareNextGameAsync(puddle::CancellationToken token);
  void HideUnpickedColours();
  void ResetRound();

  std::map<AreaType, puddle::Vector3> areaOriginalPositions_;
  std::vector<puddle::Vector3> slimeOriginalPositions_;
  std::vector<puddle::Vector3> slimeOriginalRotations_;
  std::vector<SlimeColor> selectedSlimeColors_;
  puddle::AsyncSubject<puddle::Unit> levelUpPlayed_;
  // The subscriptions of the round in progress; a new round ends those the last one left waiting.
  puddle::CompositeDisposable roundDisposable_;
};

}  // namespace Quibblo::Game04::Interactor
