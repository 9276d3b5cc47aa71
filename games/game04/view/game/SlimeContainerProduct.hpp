/*
 * Switches the product slime's scene object on or off and passes its colour to the renderer. The
 * two are independent, so painting it does not make it active.
 */
#pragma once
// The product slime of game 4. Code paints and hides it; the mixing timeline shows it.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/game04/view/game/ISlimeContainerProduct.hpp"

namespace Quibblo::Game04::View::Game {

class SlimeContainerProduct : public puddle::Component, public ISlimeContainerProduct {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game04.View.Game.SlimeContainerProduct";
  static void Bind(puddle::BinderOf<SlimeContainerProduct> auto& b) {
    b.Field("colorRenderer", &SlimeContainerProduct::colorRenderer);
  }

  void SetActive(bool active) override { Owner().SetActive(active); }
  void SetColor(Common::Slime::SlimeColor color) override {
    // Without a renderer the colour is dropped silently, unlike the material slime, whose Color()
    // throws.
    if (colorRenderer) colorRenderer->SetColor(color);
  }

  puddle::Ref<Common::Slime::SlimeColorRenderer> colorRenderer;
};

}  // namespace Quibblo::Game04::View::Game
