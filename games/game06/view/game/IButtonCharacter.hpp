#pragma once
// What an area may do with one kana button.
#include <string>

#include "engine/rx/Observable.hpp"

namespace Quibblo::Game06::View::Game {

class IButtonCharacter {
 public:
  virtual ~IButtonCharacter() = default;
  virtual int Index() const = 0;
  virtual bool IsActive() const = 0;
  virtual void SetActive(bool active) = 0;
  virtual void SetCharacter(const std::string& text) = 0;
  // Each pointer down on the button.
  virtual puddle::Observable<puddle::Unit> WillTapAsObservable() = 0;
  // Each end of the button's tap animation.
  virtual puddle::Observable<puddle::Unit> DidTapAsObservable() = 0;
  virtual void ResetTextColor() = 0;
  virtual void Stop() = 0;
  virtual void Wait() = 0;
};

}  // namespace Quibblo::Game06::View::Game
