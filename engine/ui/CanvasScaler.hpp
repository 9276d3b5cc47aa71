#pragma once
// Sets its canvas's scale factor: constant, or following the screen size against a reference
// resolution (keep the width, the height, or a log-space mix of both).
#include "engine/core/Component.hpp"
#include "engine/ui/RectLayout.hpp"

namespace puddle {

template <class T>
class Binder;

class CanvasScaler : public Component {
 public:
  static void Bind(Binder<CanvasScaler>& b);
  puddle::ScaleMode uiScaleMode = puddle::ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vector2 referenceResolution{800, 600};
  puddle::ScreenMatchMode screenMatchMode = puddle::ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  float referencePixelsPerUnit = 100;

  puddle::ScaleMode UiScaleMode() const { return uiScaleMode; }
  void SetUiScaleMode(puddle::ScaleMode mode) { uiScaleMode = mode; }
  Vector2 ReferenceResolution() const { return referenceResolution; }
  void SetReferenceResolution(Vector2 r) { referenceResolution = r; }
  float MatchWidthOrHeight() const { return matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float m) { matchWidthOrHeight = m; }
  float ReferencePixelsPerUnit() const { return referencePixelsPerUnit; }
  void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit = ppu; }
  float ScaleFactor() const { return scaleFactor; }
  void SetScaleFactor(float f) { scaleFactor = f; }

  // Applies the current settings to the canvas at once (its rectangle has the new size afterwards).
  void Handle();

 protected:
  void OnEnable() override { Handle(); }
  void Update() override { Handle(); }
};

}  // namespace puddle
