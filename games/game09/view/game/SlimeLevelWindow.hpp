#pragma once
// The slime's level on its plate: "レベル ：" and the number, spaced so that one and two digits
// end at about the same place.
#include <string>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/Graphic.hpp"

namespace Quibblo::Game09::View::Game {

class SlimeLevelWindow : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game09.View.Game.SlimeLevelWindow";
  static void Bind(puddle::BinderOf<SlimeLevelWindow> auto& b) { b.Field("LevelText", &SlimeLevelWindow::LevelText); }

  static std::string LevelLabel(int level);
  void setLevel(int level);

  puddle::Ref<puddle::Text> LevelText;

 protected:
  void Awake() override;
};

}  // namespace Quibblo::Game09::View::Game
