#include "games/game09/view/game/SlimeLevelWindow.hpp"

#include "games/game09/model/MasterData.hpp"

namespace Quibblo::Game09::View::Game {

std::string SlimeLevelWindow::LevelLabel(int level) {
  return (level > 9 ? "レベル ：   " : "レベル ：      ") + std::to_string(level);
}

void SlimeLevelWindow::setLevel(int level) {
  if (LevelText) LevelText->SetText(LevelLabel(level));
}

// The presenter shows the level of the run as soon as it starts.
void SlimeLevelWindow::Awake() {
  auto master = Model::MasterData::Current();
  setLevel(master ? master->DefaultSlimeLevel : Model::MasterData{}.DefaultSlimeLevel);
}

}  // namespace Quibblo::Game09::View::Game
