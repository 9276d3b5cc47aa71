/*
 * Turns the interactor's calls into calls on layouts. An operation that names a layout goes
 * through Layout(), which finds it by index, and the layout in turn finds the slime. The two
 * setters instead loop over the whole list, so they need no index. No game state is kept here
 * beyond the bound references.
 */
#pragma once
// Game 1's presenter: reaches the layouts only through ILayoutPattern and plays the effects.
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "games/game01/presenter/IGamePresenter.hpp"
#include "games/game01/view/game/LayoutPattern.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace Quibblo::Game01::Presenter {

class GamePresenter : public Trellin::PresenterBase, public IGamePresenter {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game01.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("audioSource", &GamePresenter::audioSource);
    b.Field("layoutPatternList", &GamePresenter::layoutPatternList);
  }

  // Counts list entries, while Layout() matches the layouts' own index values. Callers that loop
  // from 0 to count - 1 therefore need the layouts numbered that way without gaps.
  int LayoutPatternCount() const override { return static_cast<int>(layoutPatternList.size()); }
  void SetLayoutPatternActive(int index, bool active) override { Layout(index).SetActive(active); }
  void SetSlimeShapeColliderDictionary(std::shared_ptr<const Model::ShapeColliderDictionary> dictionary) override;
  void SetSlimeSpeed(Model::SlimeSpeed speed) override;
  void AllSlimesStartMoving(int layoutIndex) override { Layout(layoutIndex).AllSlimesStartMoving(); }
  void AllSlimesStartWaiting(int layoutIndex) override { Layout(layoutIndex).AllSlimesStartWaiting(); }
  void SlimeStartMoving(int layoutIndex, int slimeIndex) override { Layout(layoutIndex).SlimeStartMoving(slimeIndex); }
  void SlimeStopMoving(int layoutIndex, int slimeIndex) override { Layout(layoutIndex).SlimeStopMoving(slimeIndex); }
  // Carries the taps of this one layout only, so the interactor has to choose its layout before
  // subscribing.
  puddle::Observable<int> SlimeWillTapAsObservable(int layoutIndex) override {
    return Layout(layoutIndex).SlimeWillTapAsObservable();
  }
  puddle::Task<void> SlimeTransformAsync(int layoutIndex, int slimeIndex, Common::Slime::SlimeNormalShapeType from,
                                         Common::Slime::SlimeNormalShapeType to, puddle::CancellationToken token) override {
    // The layout's task is returned as it is, so awaiting it here means waiting for the slime's
    // own animation to report its end.
    return Layout(layoutIndex).SlimeTransformAsync(slimeIndex, from, to, std::move(token));
  }
  void SlimeStartWaiting(int layoutIndex, int slimeIndex) override { Layout(layoutIndex).SlimeStartWaiting(slimeIndex); }
  void PlayAudioClipOneShot(puddle::Ref<puddle::AudioClip> clip) override;

  // Used for one-shot effects; may be left unset, in which case effects are silent.
  puddle::Ref<puddle::AudioSource> audioSource;
  // The order of entries matters only when two share an index, where the first one is taken.
  std::vector<puddle::Ref<View::Game::LayoutPattern>> layoutPatternList;

 private:
  // The first layout with that index; InvalidOperationException when none carries it.
  View::Game::ILayoutPattern& Layout(int index) const;
};

}  // namespace Quibblo::Game01::Presenter
