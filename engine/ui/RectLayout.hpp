#pragma once
// Rectangle layout of UI elements: where an element sits and how large it is inside its parent's
// rectangle, from anchors, pivot, anchored position and size delta.
#include "engine/core/Enum.hpp"
#include <cmath>

#include "engine/core/Math.hpp"

namespace puddle {

struct RectLayoutInput {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};
  Vector2 pivot{0.5f, 0.5f};
};

struct RectLayoutResult {
  Rect rect;              // in the element's own space: origin at its pivot
  Vector2 localPosition;  // the pivot in the parent's space (origin at the parent's pivot)
};

// `parentRect` is the parent's rectangle in the parent's own space.
inline RectLayoutResult ComputeRectLayout(const Rect& parentRect, const RectLayoutInput& in) {
  Vector2 pmin{parentRect.x, parentRect.y}, psize = parentRect.Size();
  Vector2 amin = pmin + Vector2::Scale(psize, in.anchorMin);
  Vector2 amax = pmin + Vector2::Scale(psize, in.anchorMax);
  Vector2 size = (amax - amin) + in.sizeDelta;
  Vector2 reference = amin + Vector2::Scale(amax - amin, in.pivot);
  RectLayoutResult out;
  out.rect = {-in.pivot.x * size.x, -in.pivot.y * size.y, size.x, size.y};
  out.localPosition = reference + in.anchoredPosition;
  return out;
}

PUDDLE_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize)
PUDDLE_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

// The canvas scale factor of a scaler in "scale with screen size" mode: screen pixels per canvas unit.
inline float ScaleFactorForScreen(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  switch (mode) {
    case ScreenMatchMode::Expand: return std::min(screen.x / reference.x, screen.y / reference.y);
    case ScreenMatchMode::Shrink: return std::max(screen.x / reference.x, screen.y / reference.y);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Averaging in log space treats halving and doubling alike.
      float logWidth = std::log2(screen.x / reference.x);
      float logHeight = std::log2(screen.y / reference.y);
      float t = Mathf::Clamp01(match);
      return std::exp2(logWidth + (logHeight - logWidth) * t);
    }
  }
}

}  // namespace puddle
