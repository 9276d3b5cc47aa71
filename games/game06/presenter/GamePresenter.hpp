/*
 * Passes each request of the rules on to the area it concerns. A call that names an area type has
 * that area looked up in areaList; a call without one goes to the play area, except for the voice
 * and the slide, which use the presenter's own audio source and timeline. The lookup is repeated
 * for each call, so this class adds no state beyond its bound fields.
 */
#pragma once
// Game 6's presenter: reaches both areas through IArea, plays the character voices and the slide
// to the next row.
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game06/presenter/IGamePresenter.hpp"
#include "games/game06/view/game/Area.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace Quibblo::Game06::Presenter {

class GamePresenter : public Trellin::PresenterBase, public IGamePresenter {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game06.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("areaList", &GamePresenter::areaList);
    b.Field("audioSourceCharacter", &GamePresenter::audioSourceCharacter);
    b.Field("timelineMoveToNext", &GamePresenter::timelineMoveToNext);
  }

  puddle::Vector3 GetAreaPosition(Model::AreaType area) const override { return Area(area).Position(); }
  void SetAreaPosition(Model::AreaType area, puddle::Vector3 position) override { Area(area).SetPosition(position); }
  // Counts the play area's buttons alone; it says nothing about how many the transition area
  // holds.
  int ButtonCharacterPositionCount() const override { return PlayArea().ButtonCharacterPositionCount(); }
  void SetCharacterPositionActive(Model::AreaType area, int index, bool active) override {
    Area(area).SetCharacterPositionActive(index, active);
  }
  // The index is the key a button carries, not its place in the list, and a key that no button of
  // the area carries throws.
  void SetCharacterText(Model::AreaType area, int index, const std::string& text) override {
    Area(area).SetCharacterText(index, text);
  }
  // Covers just the buttons shown at the moment of the call, so it has to be fetched again once
  // SetCharacterPositionActive has changed which ones are shown. The same holds for the tap ends
  // below.
  puddle::Observable<int> CharacterWillTapAsObservable() override { return PlayArea().CharacterWillTapAsObservable(); }
  puddle::Observable<int> CharacterDidTapAsObservable() override { return PlayArea().CharacterDidTapAsObservable(); }
  void CharacterAllResetTextColor() override { PlayArea().CharacterAllResetTextColor(); }
  void CharacterAllStop() override { PlayArea().CharacterAllStop(); }
  void CharacterStop(int index) override { PlayArea().CharacterStop(index); }
  void CharacterAllWait() override { PlayArea().CharacterAllWait(); }
  puddle::Task<void> PlayCharacterAudioClipAsync(puddle::Ref<puddle::AudioClip> clip, puddle::CancellationToken token) override;
  puddle::Observable<puddle::Unit> SlimeWillTapAsObservable() override { return PlayArea().SlimeWillTapAsObservable(); }
  void SlimeSetColor(Model::AreaType area, Common::Slime::SlimeColor color) override { Area(area).SlimeSetColor(color); }
  puddle::Task<void> SlimePlayVoiceAtRandomAsync(puddle::CancellationToken token) override {
    return PlayArea().SlimePlayVoiceAtRandomAsync(std::move(token));
  }
  // Takes the vowel's name and not the kana: か is read with "A".
  puddle::Task<void> SlimeReadAsync(std::string vowelText, puddle::CancellationToken token) override {
    return PlayArea().SlimeReadAsync(std::move(vowelText), std::move(token));
  }
  puddle::Task<void> SlimeTransformAsync(Common::Slime::SlimeNormalShapeType from, Common::Slime::SlimeNormalShapeType to,
                                         puddle::CancellationToken token) override {
    return PlayArea().SlimeTransformAsync(from, to, std::move(token));
  }
  void SlimeWait() override { PlayArea().SlimeWait(); }
  puddle::Task<void> PerformMoveToNextAsync(puddle::CancellationToken token) override;

  // Needs an entry of type Play: without it, each method here that falls back on the play area
  // throws InvalidOperationException.
  std::vector<puddle::Ref<View::Game::Area>> areaList;
  // One source shared by all kana voices, which is what lets a new voice cut off the one before.
  puddle::Ref<puddle::AudioSource> audioSourceCharacter;
  puddle::Ref<puddle::PlayableDirector> timelineMoveToNext;

 private:
  // The first area of that type; InvalidOperationException when there is none.
  View::Game::IArea& Area(Model::AreaType area) const;
  View::Game::IArea& PlayArea() const { return Area(Model::AreaType::Play); }
};

}  // namespace Quibblo::Game06::Presenter
