/*
 * Puts the bound buttons and the slime behind IArea, so that a presenter can work on the set
 * without holding its parts. Calls for one button search by key through Button, calls for the
 * shown buttons go through ForEachShown, and slime calls go through Slime. Which buttons are shown
 * is asked of the buttons each time and not remembered here.
 */
#pragma once
// A set of kana buttons and their slime, placed by the scene as the play area or the transition
// area.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game06/view/game/ButtonCharacter.hpp"
#include "games/game06/view/game/IArea.hpp"
#include "games/game06/view/game/SlimeNormal.hpp"

namespace Quibblo::Game06::View::Game {

class Area : public puddle::Component, public IArea {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game06.View.Game.Area";
  static void Bind(puddle::BinderOf<Area> auto& b) {
    b.Field("areaType", &Area::areaType);
    b.Field("buttonCharacterList", &Area::buttonCharacterList);
    b.Field("slimeNormal", &Area::slimeNormal);
  }

  Model::AreaType AreaType() const override { return areaType; }
  // The size of the list, with empty references counted in. It does not promise that the keys run
  // from 0 to one less than this.
  int ButtonCharacterPositionCount() const override { return static_cast<int>(buttonCharacterList.size()); }
  puddle::Vector3 Position() const override;
  void SetPosition(puddle::Vector3 position) override;
  // Hiding a button also takes it out of CharacterAllStop, CharacterAllWait and the tap streams
  // fetched afterwards, since those pass over hidden buttons.
  void SetCharacterPositionActive(int index, bool active) override { Button(index).SetActive(active); }
  void SetCharacterText(int index, const std::string& text) override { Button(index).SetCharacter(text); }
  puddle::Observable<int> CharacterWillTapAsObservable() override;
  puddle::Observable<int> CharacterDidTapAsObservable() override;
  void CharacterAllResetTextColor() override;
  void CharacterAllStop() override;
  // Reaches a hidden button too, unlike CharacterAllStop.
  void CharacterStop(int index) override { Button(index).Stop(); }
  void CharacterAllWait() override;
  void SlimeSetColor(Common::Slime::SlimeColor color) override { Slime().SetColor(color); }
  puddle::Observable<puddle::Unit> SlimeWillTapAsObservable() override { return Slime().WillTapAsObservable(); }
  puddle::Task<void> SlimePlayVoiceAtRandomAsync(puddle::CancellationToken token) override {
    return Slime().PlayVoiceAtRandomAsync(std::move(token));
  }
  puddle::Task<void> SlimeReadAsync(std::string vowelText, puddle::CancellationToken token) override {
    return Slime().ReadAsync(std::move(vowelText), std::move(token));
  }
  puddle::Task<void> SlimeTransformAsync(Common::Slime::SlimeNormalShapeType from, Common::Slime::SlimeNormalShapeType to,
                                         puddle::CancellationToken token) override {
    return Slime().TransformAsync(from, to, std::move(token));
  }
  void SlimeWait() override { Slime().Wait(); }

  // An area whose type is left unset counts as the play area.
  Model::AreaType areaType = Model::AreaType::Play;
  std::vector<puddle::Ref<ButtonCharacter>> buttonCharacterList;
  puddle::Ref<SlimeNormal> slimeNormal;

 private:
  // The first button with that key; InvalidOperationException when none carries it.
  IButtonCharacter& Button(int index) const;
  // Throws InvalidOperationException when slimeNormal is unset, so every slime call above needs it
  // bound.
  ISlimeNormal& Slime() const;
  template <class Each>
  void ForEachShown(Each&& each) const {
    for (const auto& button : buttonCharacterList)
      if (auto* b = button.Get(); b && b->IsActive()) each(*b);
  }
};

}  // namespace Quibblo::Game06::View::Game
