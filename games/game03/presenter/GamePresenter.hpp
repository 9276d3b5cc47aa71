/*
 * Ties the rules of game 3 to the scene objects bound in its fields. A call that names a row goes
 * through Area(), which picks the row or throws, and then on to that row; taps and opening events
 * come back the other way as streams of box indexes. Sounds and timelines bypass the rows and use
 * the presenter's own references. No round state is kept here, so the order of calls is up to the
 * caller.
 */
#pragma once
// Game 3's presenter: reaches the two rows through IArea, starts the content timelines and the
// slide, and plays the one-shot sounds.
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game03/presenter/IGamePresenter.hpp"
#include "games/game03/view/game/Area.hpp"
#include "trellin/Core/PresenterBase.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game03::Presenter {

class GamePresenter : public Trellin::PresenterBase, public IGamePresenter {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game03.Presenter.GamePresenter";
  // These strings name the fields for the content binding. They are independent of the C++ names,
  // so a renamed member can keep its string and content that uses the string still matches.
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("areaDictionary", &GamePresenter::areaDictionary);
    b.Field("audioSource", &GamePresenter::audioSource);
    b.Field("timelineMoveToNext", &GamePresenter::timelineMoveToNext);
    b.Field("timelineBoxContentDictionary", &GamePresenter::timelineBoxContentDictionary);
  }

  // Asks the play row only. An index for the transition row is checked against that row's own
  // length in Area::BoxAt, so one count serves both rows only while they are equally long.
  int BoxCount() const override { return Area(AreaType::AreaPlay).BoxCount(); }
  void AllBoxesApplyColorSet(AreaType area, const BoxColors& colors) override { Area(area).AllBoxesApplyColorSet(colors); }
  void AllBoxesStartWaiting(AreaType area) override { Area(area).AllBoxesStartWaiting(); }
  void BoxClose(AreaType area, int boxIndex) override { Area(area).BoxClose(boxIndex); }
  void BoxOpen(AreaType area, int boxIndex) override { Area(area).BoxOpen(boxIndex); }
  void BoxSetContent(AreaType area, int boxIndex, Model::BoxContentType content) override {
    Area(area).BoxSetContent(boxIndex, content);
  }
  puddle::Observable<int> BoxWillTapAsObservable(AreaType area) override { return Area(area).BoxWillTapAsObservable(); }
  puddle::Observable<int> BoxWillOpenAsObservable(AreaType area) override { return Area(area).BoxWillOpenAsObservable(); }
  puddle::Observable<int> BoxDidOpenAsObservable(AreaType area) override { return Area(area).BoxDidOpenAsObservable(); }
  void PlayBoxContent(Model::BoxContentType content) override;
  puddle::Vector3 GetAreaPosition(AreaType area) const override { return Area(area).Position(); }
  void SetAreaPosition(AreaType area, puddle::Vector3 position) override { Area(area).SetPosition(position); }
  puddle::Task<void> PerformMoveToNextAsync(puddle::CancellationToken token) override;
  void PlayAudioClipOneShot(puddle::Ref<puddle::AudioClip> clip) override;
  bool HasBoxContentTimeline(Model::BoxContentType content) const override;

  Trellin::EnumSerializableDictionary<AreaType, puddle::Ref<View::Game::Area>> areaDictionary;
  // Optional: without it PlayAudioClipOneShot does nothing.
  puddle::Ref<puddle::AudioSource> audioSource;
  puddle::Ref<puddle::PlayableDirector> timelineMoveToNext;
  // A content may be absent here until it is played; PlayBoxContent then throws, while
  // HasBoxContentTimeline lets a caller find out beforehand.
  Trellin::EnumSerializableDictionary<Model::BoxContentType, puddle::Ref<puddle::PlayableDirector>> timelineBoxContentDictionary;

 private:
  // The row of that kind; InvalidOperationException when the scene sets none.
  View::Game::IArea& Area(AreaType area) const;
};

}  // namespace Quibblo::Game03::Presenter
