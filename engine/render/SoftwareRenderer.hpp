#pragma once
// Draws recorded frames into framebuffers on the CPU, redrawing only what changed since the frame
// a framebuffer shows: the damaged rectangles, each from the last opaque layer that covers it
// (a full-screen background hides the clear and whatever was drawn before it). The frame's first
// layers, from such a background up to the first drawing that changes, are composited once at the
// framebuffer's size and copied where something moves over them. Pictures of one colour all over
// are drawn as solid quads.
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
  // Draws `frame` whole into `target` from its drawings alone, for a picture taken once (a
  // screenshot): no still layers are composited (a second copy of the screen that no later frame
  // would use) and any `target` kept goes; the next Draw into it draws whole.
  void DrawWhole(const RenderQueue& frame, Framebuffer& target);

  // The first command that can change a pixel of `rect` (those before it are hidden by an opaque
  // drawing that covers the whole rectangle), mask commands aside. For tests and diagnostics.
  size_t FirstVisibleCommand(const RenderQueue& frame, const IntRect& rect);

 private:
  bool CoversOpaquely(const RenderQueue::Command& command, const IntRect& rect);
  void UpdateStaticLayers(const RenderQueue& frame, const std::vector<RenderQueue::Command>& played, Framebuffer& target);
  bool Opaque(const RasterQuad& quad);
  // The frame's commands as they are played: a picture that is one colour all over (a tinted
  // white square stretched into an overlay) becomes a solid quad of that colour, which draws the
  // same pixels without sampling texels.
  // Commands before `from` are left as they are (they are not played).
  const std::vector<RenderQueue::Command>& Playable(const std::vector<RenderQueue::Command>& commands, size_t from);
  // How many of the still layers `target` keeps hold for `frame`, after taking out the joined
  // drawings that changed where that needs no drawing; 0 when they must be made anew.
  size_t KeptLayers(const RenderQueue& frame, Framebuffer& target);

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
  bool Uniform(const RasterQuad& quad, uint32_t& texel);
  // What was found out about a texture's source rectangle (each answer when first asked: a large
  // picture costs a pass over its texels): -1 not yet known, else 0 or 1.
  struct TexelFacts {
    int8_t opaque = -1;
    int8_t uniform = -1;
    uint32_t texel = 0;  // when uniform
  };
  TexelFacts& Facts(const RasterQuad& quad);
  std::unordered_map<OpaqueKey, TexelFacts, OpaqueKeyHash> facts_;
  std::vector<RenderQueue::Command> played_;
};

}  // namespace puddle
