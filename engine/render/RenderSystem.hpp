#pragma once
// Draws the open scenes into a framebuffer: every camera in depth order (clear, sprite masks, then
// its renderables sorted by sorting layer, order in layer and hierarchy), then the screen
// overlays (the UI adds its overlay canvases here). Window and headless screenshots share it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FrameDamage.hpp"
#include "engine/render/Raster.hpp"
#include "engine/render/Renderable2D.hpp"
#include "engine/render/SoftwareRenderer.hpp"

namespace puddle {

class RenderSystem {
 public:
  static RenderSystem& Instance();

  // Drawn after all cameras, in the order added (by `order`, then insertion).
  using OverlayPass = std::function<void(RenderContext&)>;
  int AddOverlayPass(int order, OverlayPass pass);
  void RemoveOverlayPass(int id);
  // Runs before anything is recorded each frame (layout passes).
  int AddPrepareStep(std::function<void()> step);
  void RemovePrepareStep(int id);

  // Records the frame for a screen of this size (cameras, then overlays). The queue stays as it is
  // until the next Record; a GPU draws it as it is, the software renderer through Render.
  const RenderQueue& Record(int width, int height);
  // Records the frame and draws it into `target` (whose size is taken as the screen's), redrawing
  // only what changed since the frame the target shows. Returns the rectangles redrawn.
  FrameDamage Render(Framebuffer& target);
  // Draws at the screen's size into the system's own framebuffer and returns it.
  const Framebuffer& RenderScreen();
  // Draws the screen and writes it as a PNG file.
  void Screenshot(const std::string& path);

  SoftwareRenderer& Software() { return software_; }
  // Raster threads (0: the machine's choice). Takes effect at once.
  void SetThreadCount(int threads) { software_.SetThreadCount(threads); }
  // Commands recorded by the last frame (for benchmarks and diagnostics).
  size_t LastCommandCount() const { return queue_.Commands().size(); }

 private:
  RenderSystem();
  struct Overlay {
    int id, order;
    OverlayPass pass;
  };
  std::vector<Overlay> overlays_;
  std::vector<std::pair<int, std::function<void()>>> prepare_;
  int nextId_ = 1;
  RenderQueue queue_;
  Framebuffer screen_;
  SoftwareRenderer software_;
};

}  // namespace puddle
