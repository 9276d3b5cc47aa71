#pragma once
// The slime's three reactions. Each trigger leads into the state of the same name.
#include <string>

#include "games/game05/view/game/ISlimeAnimation.hpp"

namespace Quibblo::Game05::View::Game {

namespace detail {
template <const char* Name>
struct NamedSlimeAnimation final : ISlimeAnimation {
  const std::string& Parameter() const override {
    static const std::string parameter(Name);
    return parameter;
  }
  const char* State() const override { return Name; }
};
inline constexpr char kJump[] = "Jump";
inline constexpr char kLaugh[] = "Laugh";
inline constexpr char kRead[] = "Read";
}  // namespace detail

using SlimeJumpAnimation = detail::NamedSlimeAnimation<detail::kJump>;
using SlimeLaughAnimation = detail::NamedSlimeAnimation<detail::kLaugh>;
using SlimeReadAnimation = detail::NamedSlimeAnimation<detail::kRead>;

}  // namespace Quibblo::Game05::View::Game
