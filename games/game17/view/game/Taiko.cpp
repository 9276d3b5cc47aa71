#include "games/game17/view/game/Taiko.hpp"

#include "engine/core/Log.hpp"

namespace Quibblo::Game17::View::Game {

void Taiko::TaikoClick() {
  puddle::Debug::Log("TaikoClick");
  // From its start: a second tap during the bounce bounces the drum again.
  if (TaikoClickedTimeline) TaikoClickedTimeline->PlayFromStart();
  OnClickedSubject.OnNext(type);
}

}  // namespace Quibblo::Game17::View::Game
