#pragma once
// Registration of the UI canvas part of the engine, and where an object is on the screen.
#include <optional>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace puddle {

class SceneObject;

void RegisterUiTypes();
// Lets `tap @path/to/object` in automation scripts find the object on the screen.
void InstallUiAutomationHooks();

// The screen point (pixels, origin bottom-left) of an object: a UI element's rectangle centre on
// its canvas, otherwise its world position through the main camera. Empty when there is no camera
// to see it with (or the object is gone).
std::optional<Vector2> ScreenPointOf(const Ref<SceneObject>& object);
// The screen rectangle (pixels, origin bottom-left) of a UI element's rectangle or of a sprite's
// drawn bounds through the main camera; empty when it has no place on the screen.
std::optional<Rect> ScreenRectOf(const Ref<SceneObject>& object);
// Why a person would not see the object: inactive, a canvas group on it or above it at alpha 0,
// its own colour at alpha 0, nothing drawn by it or under it. Empty when something of it shows.
std::string HiddenReason(const Ref<SceneObject>& object);

}  // namespace puddle
