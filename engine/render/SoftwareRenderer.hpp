#pragma once
// Draws recorded frames into framebuffers on the CPU, redrawing only what changed since the frame
// a framebuffer shows: the damaged rectangles, each from the last opaque layer that covers it
// (a full-screen background hides the clear and whatever was drawn before it). The frame's first
// layers, from such a background up to the first drawing that changes, are composited once at the
// framebuffer's size and copied where something moves over them.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/FrameDamage.hpp"
#include "engine/render/Raster.hpp"

namespace puddle {

class SoftwareRenderer {
 public:
  // threads <= 0: the machine's choice (at most 4).
  explicit SoftwareRenderer(int threads = 0);
  ~SoftwareRenderer();
  void SetThreadCount(int threads);
  int ThreadCount() const;

  // Draws `frame` into `target` and returns the rectangles whose pixels were redrawn: none when the
  // target already showed this frame, all of it when it showed none.
  FrameDamage Draw(const RenderQueue& frame, Framebuffer& target);

  // The first command that can change a pixel of `rect` (those before it are hidden by an opaque
  // drawing that covers the whole rectangle), mask commands aside. For tests and diagnostics.
  size_t FirstVisibleCommand(const RenderQueue& frame, const IntRect& rect);

 private:
  bool CoversOpaquely(const RenderQueue::Command& command, const IntRect& rect);
  void UpdateStaticLayers(const RenderQueue& frame, Framebuffer& target);
  bool Opaque(const RasterQuad& quad);

  std::unique_ptr<RasterWorkers> workers_;
  struct OpaqueKey {
    const RasterTexture* texture;
    uint64_t stamp;
    IntRect source;
    bool operator==(const OpaqueKey&) const = default;
  };
  struct OpaqueKeyHash {
    size_t operator()(const OpaqueKey& k) const;
  };
  std::unordered_map<OpaqueKey, bool, OpaqueKeyHash> opaque_;
};

}  // namespace puddle
