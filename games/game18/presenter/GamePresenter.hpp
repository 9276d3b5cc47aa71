/*
 * Forwards the interactor's requests to the view, mostly in one line each. Calls that name an area
 * type go to that area, while calls that take a slime index go to the play area. The class keeps
 * no round state, so the order of calls is up to GameInteractor.
 */
#pragma once
// Game 18's presenter: reaches the two areas through ISlimeArea, plays the unite and slide
// timelines and the one-shot sounds, and raises or releases the input prevention.
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game18/presenter/IGamePresenter.hpp"
#include "games/game18/view/game/SlimeArea.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace Quibblo::Game18::Presenter {

class GamePresenter : public Trellin::PresenterBase, public IGamePresenter {
 public:
  // The scene looks the class up by this string, so it must match the stored data.
  static constexpr const char* kTypeName = "Quibblo.Game18.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("audioSource", &GamePresenter::audioSource);
    b.Field("slimeAreaList", &GamePresenter::slimeAreaList);
    b.Field("timelineUnite", &GamePresenter::timelineUnite);
    b.Field("timelineMoveToNext", &GamePresenter::timelineMoveToNext);
  }

  // Counts the play area alone; the slimes of the transition area are never tapped or dropped one
  // by one.
  int SlimeCount() const override { return PlayArea().SlimeCount(); }
  void EventHandlingPrevent() override;
  void EventHandlingResume() override;
  puddle::Vector3 GetAreaPosition(Model::SlimeAreaType areaType) const override { return Area(areaType).Position(); }
  void SetAreaPosition(Model::SlimeAreaType areaType, puddle::Vector3 position) override { Area(areaType).SetPosition(position); }
  void SetSlimeColor(Common::Slime::SlimeColor color, Model::SlimeAreaType areaType) override {
    Area(areaType).SetSlimeColor(color);
  }
  // Sends the index of the tapped slime, the same index that the slime calls below take.
  puddle::Observable<int> SlimeWillTapAsObservable() override { return PlayArea().SlimeWillTapAsObservable(); }
  puddle::Vector3 GetSlimePosition(int index) const override { return PlayArea().GetSlimePosition(index); }
  void SetSlimePosition(int index, puddle::Vector3 position) override { PlayArea().SetSlimePosition(index, position); }
  void SetSlimeTapEnabled(int index, bool enabled) override { PlayArea().SetSlimeTapEnabled(index, enabled); }
  // The token is moved along because this call has no further use for it; the returned task ends
  // when the area's own task does.
  puddle::Task<void> SlimeDismissAsync(int index, puddle::CancellationToken token) override {
    return PlayArea().SlimeDismissAsync(index, std::move(token));
  }
  puddle::Task<void> SlimeFallAsync(int index, puddle::CancellationToken token) override {
    return PlayArea().SlimeFallAsync(index, std::move(token));
  }
  void SlimeStop(int index) override { PlayArea().SlimeStop(index); }
  // Starts the idle of the whole play area at the beginning of a round, whereas SlimeWait wakes a
  // single slime after a drop.
  void SlimeAllWait() override { PlayArea().SlimeAllWait(); }
  void SlimeWait(int index) override { PlayArea().SlimeWait(index); }
  puddle::Task<void> PerformUniteAsync(puddle::CancellationToken token) override;
  puddle::Task<void> PerformMoveToNextAsync(puddle::CancellationToken token) override;
  void PlayAudioClipOneShot(puddle::Ref<puddle::AudioClip> clip) override;

  // Optional: without it the slide to the next group is silent.
  puddle::Ref<puddle::AudioSource> audioSource;
  // Needs one Play and one Transition area, in either order, since they are found by type. A
  // second area of the same type would never be reached.
  std::vector<puddle::Ref<View::Game::SlimeArea>> slimeAreaList;
  // Played once all slimes have landed; the slide starts only after it has finished.
  puddle::Ref<puddle::PlayableDirector> timelineUnite;
  // Leaves the areas moved; the interactor puts them back afterwards.
  puddle::Ref<puddle::PlayableDirector> timelineMoveToNext;

 private:
  // The first area of that type; InvalidOperationException when there is none.
  View::Game::ISlimeArea& Area(Model::SlimeAreaType areaType) const;
  View::Game::ISlimeArea& PlayArea() const { return Area(Model::SlimeAreaType::Play); }
};

}  // namespace Quibblo::Game18::Presenter
