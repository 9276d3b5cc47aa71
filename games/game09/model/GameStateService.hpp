#pragma once
// The feeding game's level and feedings: kept by the service registry for the whole run, so that a
// child who leaves the game and comes back goes on where it was (nothing is saved).
#include "engine/rx/Subject.hpp"
#include "trellin/Core/ServiceBase.hpp"

namespace Quibblo::Game09::Model {

class GameStateService : public Trellin::ServiceBase {
 public:
  GameStateService();

  // One level up; a level change is emitted.
  void SlimeLevelUp();
  bool IsLevelMax() const;
  // Back to the default level; a level change is emitted.
  void ResetLevel();
  void IncrementFoodCount();
  void ResetFoodCount();
  // Takes `count` feedings off for a level-up; feedings beyond them stay for the next level.
  void UseFoodCount(int count);
  int GetSlimeLevel() const { return SlimeLevel; }
  int GetSlimeFoodCount() const { return SlimeFoodCount; }
  puddle::Observable<puddle::Unit> OnLevelChangeAsObservable() const { return OnLevelChangeSubject.AsObservable(); }
  puddle::Observable<puddle::Unit> OnFoodCountChangeAsObservable() const { return OnFoodCountChangeSubject.AsObservable(); }

  int SlimeLevel = 1;
  int SlimeFoodCount = 0;

 private:
  puddle::Subject<puddle::Unit> OnLevelChangeSubject;
  puddle::Subject<puddle::Unit> OnFoodCountChangeSubject;
};

}  // namespace Quibblo::Game09::Model
