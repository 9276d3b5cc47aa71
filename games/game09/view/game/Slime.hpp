#pragma once
// The slime being fed, and the object that holds it. The rules never change it: its colour is the
// scene's, its moves are the timelines'.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"

namespace Quibblo::Game09::View::Game {

class Slime : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game09.View.Game.Slime";
  static void Bind(puddle::BinderOf<Slime> auto& b) { b.Field("slimeColorRenderer", &Slime::slimeColorRenderer); }
  void SetColor(Common::Slime::SlimeColor color) {
    if (slimeColorRenderer) slimeColorRenderer->SetColor(color);
  }
  puddle::Ref<Common::Slime::SlimeColorRenderer> slimeColorRenderer;
};

class SlimeManager : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game09.View.Game.SlimeManager";
  static void Bind(puddle::BinderOf<SlimeManager> auto& b) { b.Field("slime", &SlimeManager::slime); }
  puddle::Ref<Slime> slime;
};

}  // namespace Quibblo::Game09::View::Game
