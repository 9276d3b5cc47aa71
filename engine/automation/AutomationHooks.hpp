#pragma once
// What the automation runner needs from other engine parts that may or may not be built in:
// taking a screenshot, finding where an object is on the screen and whether a person would see it.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.hpp"

namespace puddle {

class SceneObject;

struct AutomationHooks {
  // Renders the current frame into a PNG; returns false and sets `error` when it cannot.
  static std::function<bool(const std::string& path, std::string& error)>& Screenshot();
  // The screen point (pixels, origin bottom-left) where a tap hits the object, if it is on screen.
  static std::function<std::optional<Vector2>(SceneObject& object)>& ScreenPointOf();
  // The screen rectangle (pixels, origin bottom-left) that the object takes, if it has a place on
  // the screen at all (a UI rectangle under a drawn canvas, a sprite under the main camera).
  static std::function<std::optional<Rect>(SceneObject& object)>& ScreenRectOf();
  // Why a person would not see an active object (a canvas group or colour at alpha 0, nothing
  // drawn under it); empty when something of it is drawn.
  static std::function<std::string(SceneObject& object)>& HiddenReason();
  // Resolves a script path that names no object by itself (a game may name what a grown-up would
  // read off the screen, "the star the gate asks for"); null when it does not know the path.
  static std::function<SceneObject*(const std::string& path)>& ResolveObject();
};

}  // namespace puddle
