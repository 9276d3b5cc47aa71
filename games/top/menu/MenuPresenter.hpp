#pragma once
// The header menu's presenter: the game-change button opens a random mini-game, and while a jingle
// plays every entry is greyed out; the panel can be closed at once when the menu is hidden by force.
#include <vector>

#include "games/top/menu/MenuParts.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace Quibblo::Top {

class MenuPresenter : public Quibblo::Trellin::PresenterBase {
 public:
  puddle::Ref<PlayMenuAnimation> playMenuAnimation;
  puddle::Ref<GameChangeButton> gameChangeButton;
  std::vector<puddle::Ref<MenuButton>> menuButtonList;

  void SetMenuButtonsTapEnabled(bool value);
  void DoGameChange();
  void StartObservingPlayME();
  // Closes the panel without its animation (the menu is being hidden by force): the panel is the
  // object tagged as the open menu.
  void ClosePanelAtOnce();

  template <class B>
  static void Bind(B& b) {
    b.Field("playMenuAnimation", &MenuPresenter::playMenuAnimation);
    b.Field("gameChangeButton", &MenuPresenter::gameChangeButton);
    b.Field("menuButtonList", &MenuPresenter::menuButtonList);
  }

 protected:
  void Start() override;
};

}  // namespace Quibblo::Top
