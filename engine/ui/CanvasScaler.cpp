/*
 * Picks a scale factor for the canvas on the same object, hands it over and lays the canvas out
 * again. Nested canvases are left alone.
 */
#include "engine/ui/CanvasScaler.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace puddle {

void CanvasScaler::Handle() {
  Canvas* canvas = Owner().GetComponent<Canvas>();
  if (canvas == nullptr || !canvas->IsRootCanvas()) return;
  float factor = 1;
  if (canvas->renderMode == RenderMode::WorldSpace) {
    factor = 1;
  } else if (uiScaleMode == puddle::ScaleMode::ScaleWithScreenSize) {
    Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // A canvas drawn by a camera follows that camera's pixel area, which may be smaller than the
    // screen.
    if (Camera* cam = canvas->DrawsAsOverlay() ? nullptr : canvas->worldCamera.Get()) screen = cam->PixelRect().Size();
    factor = ScaleFactorForScreen(screen, referenceResolution, screenMatchMode, matchWidthOrHeight);
  } else {
    factor = scaleFactor;
  }
  // Both settings must precede UpdateLayout, which divides by the factor.
  canvas->SetScaleFactor(factor);
  canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
  canvas->UpdateLayout();
}

}  // namespace puddle
