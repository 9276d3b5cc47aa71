/*
 * Gives a balloon its slime through ISlime while keeping no colour of its own: the renderer holds
 * it, so the colour painted at a reset is read back from there when the pop ends.
 */
#pragma once
// The slime inside a balloon: painted from the colour table.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/game10/view/game/ISlime.hpp"

namespace Quibblo::Game10::View::Game {

class Slime : public puddle::Component, public ISlime {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game10.View.Game.Slime";
  static void Bind(puddle::BinderOf<Slime> auto& b) { b.Field("slimeColorRenderer", &Slime::slimeColorRenderer); }

  void SetColor(Common::Slime::SlimeColor color) override;
  Common::Slime::SlimeColor getSlimeColor() const override;

  // Must be set before either method is called.
  puddle::Ref<Common::Slime::SlimeColorRenderer> slimeColorRenderer;
};

}  // namespace Quibblo::Game10::View::Game
