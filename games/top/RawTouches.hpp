#pragma once
// Raw touches for the games that read the platform's touch input directly instead of pointer events
// on scene objects (a touch anywhere counts, also on top of other objects): the touches that began
// this frame, with their world points, and none while the shell has the screen.
#include <vector>

#include "engine/core/Math.hpp"

namespace Quibblo::Top {

struct RawTouch {
  int fingerId = 0;
  puddle::Vector2 screenPosition;  // pixels, origin bottom-left
  puddle::Vector2 worldPosition;   // the main camera's world point under the finger
};

// False while the header menu panel is open or the time-up curtain shows. The panel counts as open
// also in the frame of the tap that opens it, and until the scene manager has seen it close (its
// menuStatus is refreshed after the updates), so the taps that open and close the menu reach no game.
bool RawTouchesAccepted();

// The touches that began this frame (every finger while multi-touch is on), in finger order; none
// while RawTouchesAccepted() is false or when there is no main camera. Call it from Update.
std::vector<RawTouch> RawTouchesBeganThisFrame();

}  // namespace Quibblo::Top
