#pragma once
// One tableau of game 4 (material slimes, bowl, product slime). Slime operations find the material
// slime by its key.
#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"
#include "games/common/slime/SlimeColor.hpp"
#include "games/game04/model/AreaType.hpp"

namespace Quibblo::Game04::View::Game {

class IArea {
 public:
  virtual ~IArea() = default;
  virtual Model::AreaType AreaType() const = 0;
  virtual puddle::Vector3 Position() const = 0;
  virtual void SetPosition(puddle::Vector3 position) = 0;
  virtual void AllSlimeMaterialsStartWaiting() = 0;
  virtual Common::Slime::SlimeColor SlimeMaterialGetColor(int slimeIndex) const = 0;
  virtual int SlimeMaterialGetCount() const = 0;
  virtual puddle::Vector3 SlimeMaterialGetPosition(int slimeIndex) const = 0;
  virtual puddle::Vector3 SlimeMaterialGetRotation(int slimeIndex) const = 0;
  virtual void SlimeMaterialSetActive(int slimeIndex, bool active) = 0;
  virtual void SlimeMaterialSetPosition(int slimeIndex, puddle::Vector3 position) = 0;
  virtual void SlimeMaterialSetRotation(int slimeIndex, puddle::Vector3 rotation) = 0;
  virtual void SlimeMaterialSetTapActive(int slimeIndex, bool active) = 0;
  // Taps of every material slime, each as the slime's key.
  virtual puddle::Observable<int> SlimeMaterialWillTapAsObservable() = 0;
  virtual void SlimeProductSetActive(bool active) = 0;
  virtual void SlimeProductSetColor(Common::Slime::SlimeColor color) = 0;
};

}  // namespace Quibblo::Game04::View::Game
