#pragma once
// Registration of the UI canvas part of the engine, and where an object is on the screen.
#include <optional>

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

}  // namespace puddle
