#pragma once
// How a portrait canvas of 1278 × 2048 reference units fits a screen: screens narrower than the
// reference keep its width (extra height shows above and below), all others keep its height
// (extra width shows at the sides); the 2D camera then shows exactly the canvas height.
#include "engine/core/Math.hpp"

namespace Quibblo::Trellin::ResolutionFitting {

inline constexpr puddle::Vector2 DefaultReferenceResolution{1278, 2048};
// The tall reference used for special editor resolutions; the application always uses the default.
inline constexpr puddle::Vector2 FullReferenceResolution{1536, 2768};
inline constexpr float DefaultReferenceAspectRatio = 0.6240234375f;  // exactly 1278 / 2048

struct Fit {
  puddle::Vector2 referenceResolution;
  float matchWidthOrHeight;  // 0 keeps the width, 1 keeps the height
};

// 0 below the reference aspect ratio, 1 from it on.
inline float CalculateMatchWidthOrHeight(float screenAspectRatio) {
  return screenAspectRatio < DefaultReferenceAspectRatio ? 0.0f : 1.0f;
}

// The application has no special resolutions (they exist for editor previews only).
inline bool IsSpecialScreenResolution(puddle::Vector2) { return false; }

// The canvas scaler settings for a screen of `screenSize` pixels; null aspect for an empty screen
// keeps the width.
inline Fit FitFor(puddle::Vector2 screenSize) {
  float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 0.0f;
  return {IsSpecialScreenResolution(screenSize) ? FullReferenceResolution : DefaultReferenceResolution,
          CalculateMatchWidthOrHeight(aspect)};
}

// The canvas rectangle's height in canvas units for that fit and screen.
inline float CanvasHeightFor(const Fit& fit, puddle::Vector2 screenSize) {
  if (fit.matchWidthOrHeight >= 1.0f || screenSize.x <= 0) return fit.referenceResolution.y;
  // Keeping the width: one canvas unit is screen width / reference width pixels.
  return screenSize.y * fit.referenceResolution.x / screenSize.x;
}

// The camera's orthographic size (half the visible height in world units).
inline float OrthographicSizeFor(float canvasHeight, float referencePixelsPerUnit) {
  return canvasHeight * 0.5f / referencePixelsPerUnit;
}

}  // namespace Quibblo::Trellin::ResolutionFitting
