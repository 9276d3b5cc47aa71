#pragma once
// The software rasterizer: draws textured, tinted, affinely transformed quads into an RGBA8
// framebuffer with "over" blending. Every frame of the window and every headless screenshot goes
// through here, so the inner loops work on row spans in integer fixed point.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Bitmap.hpp"

namespace puddle {

struct IntRect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr int XMax() const { return x + width; }
  constexpr int YMax() const { return y + height; }
  constexpr bool Empty() const { return width <= 0 || height <= 0; }
  constexpr bool operator==(const IntRect&) const = default;
  static IntRect Intersect(const IntRect& a, const IntRect& b);
};

// Texels ready for drawing: premultiplied alpha, first row at the top.
struct RasterTexture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> texels;

  static RasterTexture FromStraight(const Bitmap& image);
  // Premultiplies in place: the picture's memory becomes the texture's.
  static RasterTexture FromStraight(Bitmap&& image);
  // A texture that is one colour everywhere (straight RGBA8).
  static RasterTexture Solid(int width, int height, uint32_t straightRgba);
};

enum class Sampling : uint8_t { Nearest, Bilinear };
// Which pixels a draw may touch, by the framebuffer's mask plane.
enum class MaskTest : uint8_t { None, VisibleInside, VisibleOutside };

// One quad. Its local space is the source rectangle in texels: (0,0) at the rectangle's top-left,
// (w,h) at its bottom-right. `toTarget` maps that space into framebuffer pixels (y down).
struct RasterQuad {
  const RasterTexture* texture = nullptr;  // null: a solid quad in the tint colour
  IntRect source;                          // texel rectangle inside the texture (ignored when solid)
  // The part of the local space drawn (texels, from the source's top-left); empty: all of it.
  // Fill effects draw a fraction of a sprite this way.
  Rect region;
  Matrix3x2 toTarget;
  uint32_t tint = 0xffffffffu;             // premultiplied RGBA8; white leaves texels unchanged
  Sampling sampling = Sampling::Bilinear;
  MaskTest mask = MaskTest::None;
};

// The local region a quad covers: its region, or the whole source (a unit square when solid).
Rect QuadRegion(const RasterQuad& quad);

// Straight colour (0..1 floats) to a premultiplied RGBA8 word.
uint32_t PremultipliedRgba(const Color& color);

class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(int width, int height);
  void Resize(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  IntRect Bounds() const { return {0, 0, width_, height_}; }
  uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint8_t* MaskRow(int y) { return mask_.data() + static_cast<size_t>(y) * width_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  uint32_t At(int x, int y) const { return Row(y)[x]; }

  // The frame as a straight-alpha picture (for PNG files).
  Bitmap ToBitmap() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;  // premultiplied
  std::vector<uint8_t> mask_;     // 1 where a sprite mask covers the pixel
};

// Drawing primitives; each touches only pixels inside `clip` (and the framebuffer).
namespace Raster {
void Clear(Framebuffer& target, uint32_t premultipliedColor, const IntRect& clip);
void Draw(Framebuffer& target, const RasterQuad& quad, const IntRect& clip);
// Sets the mask plane where the quad's texels have alpha above `alphaCutoff` (0..255).
void WriteMask(Framebuffer& target, const RasterQuad& quad, uint8_t alphaCutoff, const IntRect& clip);
void ClearMask(Framebuffer& target, const IntRect& clip);
}  // namespace Raster

// A frame's drawing, recorded in order and then played into the framebuffer. Playing splits the
// framebuffer into horizontal bands drawn on worker threads; each band plays the whole list.
class RenderQueue {
 public:
  enum class Kind : uint8_t { Clear, Draw, WriteMask, ClearMask };
  struct Command {
    Kind kind;
    uint8_t alphaCutoff = 0;
    uint32_t color = 0;
    RasterQuad quad;
    IntRect clip;  // in framebuffer pixels; commands are also limited to the band
  };

  void Clear(uint32_t premultipliedColor, const IntRect& clip);
  void Draw(const RasterQuad& quad, const IntRect& clip);
  void WriteMask(const RasterQuad& quad, uint8_t alphaCutoff, const IntRect& clip);
  void ClearMask(const IntRect& clip);
  void Reset() { commands_.clear(); }
  const std::vector<Command>& Commands() const { return commands_; }

  void PlayBand(Framebuffer& target, const IntRect& band) const;

 private:
  std::vector<Command> commands_;
};

// Plays render queues on a few persistent threads (the calling thread takes one band).
class RasterWorkers {
 public:
  // threads <= 0 picks a count from the machine (at most 4).
  explicit RasterWorkers(int threads = 0);
  ~RasterWorkers();
  RasterWorkers(const RasterWorkers&) = delete;
  RasterWorkers& operator=(const RasterWorkers&) = delete;

  int ThreadCount() const;
  void Play(const RenderQueue& queue, Framebuffer& target);

 private:
  struct Pool;
  std::unique_ptr<Pool> pool_;
};

}  // namespace puddle
