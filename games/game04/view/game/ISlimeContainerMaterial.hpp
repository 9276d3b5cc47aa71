#pragma once
#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"
#include "games/common/slime/SlimeColor.hpp"

namespace Quibblo::Game04::View::Game {

// A slime the child can pick for the mix.
class ISlimeContainerMaterial {
 public:
  virtual ~ISlimeContainerMaterial() = default;
  virtual int Index() const = 0;
  virtual Common::Slime::SlimeColor Color() const = 0;
  virtual puddle::Vector3 Position() const = 0;
  virtual void SetPosition(puddle::Vector3 position) = 0;
  // World rotation as Euler angles in degrees.
  virtual puddle::Vector3 Rotation() const = 0;
  virtual void SetRotation(puddle::Vector3 rotation) = 0;
  virtual void SetActive(bool active) = 0;
  // Switches the collider that takes its taps.
  virtual void SetTapActive(bool active) = 0;
  virtual void StartWaiting() = 0;
  virtual puddle::Observable<puddle::Unit> WillTapAsObservable() = 0;
};

}  // namespace Quibblo::Game04::View::Game
