#pragma once
// One reaction of the slime: the trigger that starts it and the state whose end is awaited.
#include <string>

namespace Quibblo::Game05::View::Game {

class ISlimeAnimation {
 public:
  virtual ~ISlimeAnimation() = default;
  virtual const std::string& Parameter() const = 0;
  virtual const char* State() const = 0;
};

}  // namespace Quibblo::Game05::View::Game
