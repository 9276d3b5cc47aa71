#pragma once
// The software rasterizer: draws textured, tinted, affinely transformed quads into a framebuffer
// with "over" blending. Every frame of the software window and every headless screenshot goes
// through here, so the inner loops work on row spans in integer fixed point.
//
// Drawing words are premultiplied 0xAARRGGBB (bytes B, G, R, A in memory): the order of the
// window surfaces on desktops and of GPU uploads, so a frame reaches the screen without a
// conversion. Pictures (Bitmap, PNG files) keep bytes R, G, B, A; the two meet when a texture is
// made and when a frame is saved.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Bitmap.hpp"

namespace puddle {

struct IntRect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr int XMax() const { return x + width; }
  constexpr int YMax() const { return y + height; }
  constexpr bool Empty() const { return width <= 0 || height <= 0; }
  constexpr bool Contains(const IntRect& o) const { return o.x >= x && o.y >= y && o.XMax() <= XMax() && o.YMax() <= YMax(); }
  constexpr bool Overlaps(const IntRect& o) const {
    return !Empty() && !o.Empty() && o.x < XMax() && x < o.XMax() && o.y < YMax() && y < o.YMax();
  }
  constexpr bool operator==(const IntRect&) const = default;
  static IntRect Intersect(const IntRect& a, const IntRect& b);
};

// A drawing word from its channels (already premultiplied where that matters).
constexpr uint32_t PackPixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return uint32_t(b) | (uint32_t(g) << 8) | (uint32_t(r) << 16) | (uint32_t(a) << 24);
}
constexpr uint8_t PixelRedOf(uint32_t p) { return (p >> 16) & 0xff; }
constexpr uint8_t PixelGreenOf(uint32_t p) { return (p >> 8) & 0xff; }
constexpr uint8_t PixelBlueOf(uint32_t p) { return p & 0xff; }
constexpr uint8_t PixelAlphaOf(uint32_t p) { return p >> 24; }
// Between a picture's R, G, B, A bytes and a drawing word: red and blue change places (both ways).
constexpr uint32_t SwapRedBlue(uint32_t p) { return (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16); }

// A new stamp, never given before in this run.
uint64_t NewTextureStamp();

// Texels ready for drawing: premultiplied drawing words (no channel above alpha), first row at the top.
struct RasterTexture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> texels;
  // Names these texels: whoever changes them in place calls Touch(), so that frames drawn
  // before can tell (copies share the stamp as long as they share the texels).
  uint64_t stamp = NewTextureStamp();

  void Touch() { stamp = NewTextureStamp(); }
  // Whether every texel of `rect` is opaque (answers are kept by the renderer, not here).
  bool IsOpaque(const IntRect& rect) const;
  // Whether every texel of `rect` is one and the same word, `texel` (a plain white square stretched
  // and tinted into an overlay, say); answers are kept by the renderer.
  bool IsUniform(const IntRect& rect, uint32_t& texel) const;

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
  uint32_t tint = 0xffffffffu;  // a premultiplied drawing word; white leaves texels unchanged
  Sampling sampling = Sampling::Bilinear;
  MaskTest mask = MaskTest::None;
};

// The local region a quad covers: its region, or the whole source (a unit square when solid).
Rect QuadRegion(const RasterQuad& quad);
// The framebuffer pixels a quad can touch (conservative).
IntRect QuadPixelBounds(const RasterQuad& quad);

// Straight colour (0..1 floats) to a premultiplied drawing word.
uint32_t PremultipliedRgba(const Color& color);

class Framebuffer;

// Texels that their texture can read again from its file (loaded pictures). A renderer reads a
// texture's texels only after EnsureTexels (main thread). One that keeps a drawing composited in
// its still layers tells the texture each frame the texels were not needed (BakedTexels); after
// a second of that the texture gives them back, so that a background is held once, at the
// window's size, instead of twice. Both do nothing for texels that always stay.
void EnsureTexels(const RasterTexture& texture);
void BakedTexels(const RasterTexture& texture);

// A frame's drawing, recorded in order and then played into a framebuffer.
class RenderQueue {
 public:
  enum class Kind : uint8_t { Clear, Draw, WriteMask, ClearMask };
  struct Command {
    Kind kind;
    uint8_t alphaCutoff = 0;
    uint32_t color = 0;
    RasterQuad quad;
    IntRect clip;               // in framebuffer pixels: no pixel outside it is touched
    uint64_t textureStamp = 0;  // the texels drawn, as they were when recorded

    // Same drawing, pixel for pixel (compares texture stamps, never reads the texture).
    bool SameAs(const Command& other) const;
    uint64_t Hash() const;
  };

  void Clear(uint32_t premultipliedColor, const IntRect& clip);
  void Draw(const RasterQuad& quad, const IntRect& clip);
  void WriteMask(const RasterQuad& quad, uint8_t alphaCutoff, const IntRect& clip);
  void ClearMask(const IntRect& clip);
  void Reset() { commands_.clear(); }
  const std::vector<Command>& Commands() const { return commands_; }

  bool WritesMask() const;
  // Plays every command limited to `area`.
  void PlayArea(Framebuffer& target, const IntRect& area) const;

 private:
  std::vector<Command> commands_;
};

// The pixels drawn into (premultiplied drawing words) and the mask plane of sprite masks. Its own
// memory, or a window's surface lent to it. It also remembers which recorded frame its pixels
// show, so that the next frame needs to redraw only what changed.
class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(int width, int height);
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;
  // Its own memory of this size (opaque black); what it showed is forgotten.
  void Resize(int width, int height);
  // Draws into memory it does not own (rows `pitchBytes` apart, 4-byte aligned, drawing words)
  // until the next Resize or Attach. What it showed is forgotten.
  void Attach(uint32_t* pixels, int width, int height, int pitchBytes);
  bool OwnsMemory() const { return !attached_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Words from one row to the next.
  int Stride() const { return stride_; }
  IntRect Bounds() const { return {0, 0, width_, height_}; }
  uint32_t* Row(int y) { return data_ + static_cast<size_t>(y) * stride_; }
  const uint32_t* Row(int y) const { return data_ + static_cast<size_t>(y) * stride_; }
  // The mask plane is made when a sprite mask is first drawn (most frames have none); before
  // that every pixel reads as outside all masks.
  bool HasMask() const { return !mask_.empty(); }
  void EnsureMask();
  uint8_t* MaskRow(int y) { return mask_.data() + static_cast<size_t>(y) * width_; }
  // Every word, row after row, Stride() apart.
  std::span<const uint32_t> Pixels() const { return {data_, static_cast<size_t>(stride_) * height_}; }
  uint32_t At(int x, int y) const { return Row(y)[x]; }

  // The frame as a straight-alpha picture (for PNG files).
  Bitmap ToBitmap() const;
  // Row `y` of that picture into `out` (Width() pixels).
  void StraightRow(int y, uint32_t* out) const;
  // The frame as a PNG file, a row at a time (no second copy of the screen).
  void WritePng(const std::string& path) const;

  // The commands whose drawing the pixels show, when they show a frame drawn whole or in parts
  // since it was made, resized or attached.
  bool ShowsRecordedFrame() const { return showsFrame_; }
  const std::vector<RenderQueue::Command>& ShownFrame() const { return shown_; }
  void SetShownFrame(const std::vector<RenderQueue::Command>& commands);
  // The pixels were changed by someone else: the next frame is drawn whole.
  void ForgetShownFrame();

 private:
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  bool attached_ = false;
  uint32_t* data_ = nullptr;
  std::vector<uint32_t> own_;
  std::vector<uint8_t> mask_;  // 1 where a sprite mask covers the pixel
  std::vector<RenderQueue::Command> shown_;
  bool showsFrame_ = false;

 public:
  // The first layers of the frames drawn into it, composited once at its size while they stay
  // the same (kept and used by SoftwareRenderer).
  struct StaticLayers {
    // The frame's first commands: from `firstLayer` (an opaque drawing over the whole screen,
    // which hides all before it) on, what `pixels` shows.
    std::vector<RenderQueue::Command> commands;
    size_t firstLayer = 0;
    std::unique_ptr<Framebuffer> pixels;
    // For the last frames, how many commands the frame began with that were as the frame before.
    std::vector<size_t> recentRuns;
    // What `pixels` showed under each group of drawings that joined the layers, before it did
    // (commands [begin, end), within their rectangles, one after the other in `pixels`): when a
    // joined drawing changes, the layers go back to before its group without drawing anything
    // again, so the background under it need not be read again (its texels may have been given
    // back).
    struct Undo {
      size_t begin = 0, end = 0;
      std::vector<IntRect> rects;
      std::vector<uint32_t> pixels;
    };
    std::vector<Undo> undo;
  };
  StaticLayers& Layers() { return layers_; }

 private:
  StaticLayers layers_;
};

// Drawing primitives; each touches only pixels inside `clip` (and the framebuffer). The colour
// of a pixel depends only on the pixel and the quad, never on the clip: a frame drawn in parts
// equals the frame drawn whole.
namespace Raster {
void Clear(Framebuffer& target, uint32_t premultipliedColor, const IntRect& clip);
void Draw(Framebuffer& target, const RasterQuad& quad, const IntRect& clip);
// Sets the mask plane where the quad's texels have alpha above `alphaCutoff` (0..255).
void WriteMask(Framebuffer& target, const RasterQuad& quad, uint8_t alphaCutoff, const IntRect& clip);
void ClearMask(Framebuffer& target, const IntRect& clip);
}  // namespace Raster

// Plays render queues on a few persistent threads (the calling thread takes a share). Areas are
// cut into bands of rows that the threads take in turn; each band plays the whole list.
class RasterWorkers {
 public:
  // threads <= 0 picks a count from the machine (at most 4).
  explicit RasterWorkers(int threads = 0);
  ~RasterWorkers();
  RasterWorkers(const RasterWorkers&) = delete;
  RasterWorkers& operator=(const RasterWorkers&) = delete;

  int ThreadCount() const;
  // Plays the queue into the whole framebuffer.
  void Play(const RenderQueue& queue, Framebuffer& target);
  // Calls `play(rect)` for bands cut from `areas` (rectangles inside the framebuffer that do not
  // overlap); small jobs stay on the calling thread, as waking the others costs more than they save.
  void PlayAreas(std::span<const IntRect> areas, const std::function<void(const IntRect&)>& play);

 private:
  struct Pool;
  std::unique_ptr<Pool> pool_;
};

}  // namespace puddle
