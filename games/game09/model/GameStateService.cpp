/*
 * Keeps the level and the feeding count, and signals level changes and added feedings after the
 * new value is stored, so subscribers read the current one.
 */
#include "games/game09/model/GameStateService.hpp"

#include <algorithm>

#include "games/game09/model/MasterData.hpp"

namespace Quibblo::Game09::Model {

namespace {
int DefaultLevel() {
  auto master = MasterData::Current();
  // Without loaded master data, the defaults written in the class apply.
  return master ? master->DefaultSlimeLevel : MasterData{}.DefaultSlimeLevel;
}
int MaxLevel() {
  auto master = MasterData::Current();
  return master ? master->MaxSlimeLevel : MasterData{}.MaxSlimeLevel;
}
}  // namespace

GameStateService::GameStateService() : SlimeLevel(DefaultLevel()) {}

void GameStateService::SlimeLevelUp() {
  ++SlimeLevel;
  OnLevelChangeSubject.OnNext(puddle::Unit{});
}

bool GameStateService::IsLevelMax() const { return SlimeLevel >= MaxLevel(); }

void GameStateService::ResetLevel() {
  SlimeLevel = DefaultLevel();
  OnLevelChangeSubject.OnNext(puddle::Unit{});
}

void GameStateService::IncrementFoodCount() {
  ++SlimeFoodCount;
  OnFoodCountChangeSubject.OnNext(puddle::Unit{});
}

void GameStateService::ResetFoodCount() { SlimeFoodCount = 0; }

// Four feedings less three leave one; the count stops at zero, and no change is emitted.
void GameStateService::UseFoodCount(int count) { SlimeFoodCount = std::max(0, SlimeFoodCount - count); }

}  // namespace Quibblo::Game09::Model
