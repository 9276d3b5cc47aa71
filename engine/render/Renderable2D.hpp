#pragma once
// What a camera draws: components that record their quads when the frame is drawn, sorted by
// sorting layer, then order in layer, then hierarchy order.
#include "engine/core/Math.hpp"
#include "engine/render/Raster.hpp"

namespace puddle {

class Camera;

struct RenderContext {
  RenderQueue& queue;
  int targetWidth = 0;
  int targetHeight = 0;
  IntRect clip;                    // the area being drawn, in framebuffer pixels
  Matrix3x2 worldToTarget;         // world units to framebuffer pixels (y down)
  const Camera* camera = nullptr;  // null while drawing screen overlays

  // Screen points (pixels, origin bottom-left) to framebuffer pixels.
  Matrix3x2 ScreenToTarget() const { return {1, 0, 0, -1, 0, static_cast<float>(targetHeight)}; }
};

class Renderable2D {
 public:
  virtual ~Renderable2D() = default;
  virtual int SortingLayerRank() const = 0;
  virtual int SortingOrder() const = 0;
  virtual bool IsVisibleTo(const Camera& camera) const;
  virtual void Record(RenderContext& context) const = 0;
};

}  // namespace puddle
