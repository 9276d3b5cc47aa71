#pragma once
// Textures and sprites. A texture keeps its straight-alpha pixels for code that reads and writes
// them and a premultiplied copy for drawing, refreshed by Apply(). Textures loaded from content are
// read-only: they keep only the drawing copy, which halves their memory; given a way to read their
// file again, they can even give that copy back while nothing shows them (ReleaseTexels) and get it
// again when they are next drawn or read. A sprite is a rectangle of a texture with a pivot, measured
// in world units through its pixels per unit.
#include "engine/core/Enum.hpp"
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Bitmap.hpp"
#include "engine/render/Raster.hpp"

namespace puddle {

PUDDLE_ENUM(FilterMode, Point, Bilinear)

class Texture : public Asset {
 public:
  Texture(int width, int height);  // transparent black
  explicit Texture(Bitmap image);
  // A read-only texture from its drawing copy alone (what content loaders make).
  explicit Texture(RasterTexture drawn);
  ~Texture() override;

  // A texture made by code; it lives until DestroyRuntimeAsset (or the end of the run).
  static Ref<Texture> Create(int width, int height);

  int Width() const { return raster_.width; }
  int Height() const { return raster_.height; }
  FilterMode GetFilterMode() const { return filter_; }
  void SetFilterMode(FilterMode mode) { filter_ = mode; }

  // Pixel (0, 0) is the top-left one. Out-of-range reads and writes raise ArgumentOutOfRange;
  // writes to a read-only texture raise InvalidOperation (reads still work).
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  // Row by row from the top; the count must be width × height.
  void SetPixels(std::span<const Color> colors);
  void SetPixels32(std::span<const uint32_t> rgba);
  // Makes the pixels written since the last call visible to drawing.
  void Apply();
  bool IsReadable() const { return readable_; }
  // The drawing copy; a released one is read again from its file first (on the calling thread).
  const RasterTexture& Raster() const;
  // The drawing copy as it is, for recording drawings: renderers read released texels again
  // themselves, only when they draw them (EnsureTexels).
  const RasterTexture& RasterForDrawing() const { return raster_; }

  // Decodes the texels of a read-only texture again, exactly as they were loaded. Called on any
  // thread, so it must not touch the engine.
  using TexelSource = std::function<RasterTexture()>;
  // Only read-only textures take one: a texture made by code has no file to come back from.
  void SetTexelSource(TexelSource source);
  bool CanReleaseTexels() const { return static_cast<bool>(source_); }
  bool TexelsResident() const { return !raster_.texels.empty(); }
  // Gives the texels' memory back when they can be read again; returns the bytes freed.
  size_t ReleaseTexels();
  size_t ReleaseReloadable() override { return ReleaseTexels(); }
  ReloadJob PrepareReload() override;
  // Puts texels decoded ahead (by the texel source, on a worker) back into a released texture.
  void RestoreTexels(RasterTexture decoded);

 private:
  friend void EnsureTexels(const RasterTexture& texture);
  friend void BakedTexels(const RasterTexture& texture);
  void CheckPixel(int x, int y) const;
  void CheckWritable() const;
  void EnsureTexels() const;
  int bakedFrames_ = 0;  // frames in a row that a renderer drew them from its still layers
  Bitmap image_;
  bool readable_ = true;
  // Mutable: a released texture gets its texels back on first use, which reads as const.
  mutable RasterTexture raster_;
  TexelSource source_;
  FilterMode filter_ = FilterMode::Bilinear;
};

// Texels at each side of a sprite that a sliced image keeps at their size: the corners stay as
// drawn, the edges between them stretch (or repeat) along their length, the middle stretches.
struct SpriteBorder {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  bool operator==(const SpriteBorder&) const = default;
};

class Sprite : public Asset {
 public:
  // `rect` in texels from the texture's top-left; `pivot` as a fraction of the rectangle from its
  // bottom-left corner.
  Sprite(Ref<Texture> texture, IntRect rect, Vector2 pivot, float pixelsPerUnit = 100);
  // A sprite made by code; it lives until DestroyRuntimeAsset (or the end of the run).
  static Ref<Sprite> Create(Ref<Texture> texture, IntRect rect, Vector2 pivot, float pixelsPerUnit = 100);

  Ref<Texture> GetTexture() const { return texture_; }
  const IntRect& TextureRect() const { return rect_; }
  Vector2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units.
  Vector2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  // The sprite's rectangle in its own space (the pivot at the origin), world units.
  Rect LocalBounds() const;
  // Maps the sprite's texel rectangle (y down from its top-left) to its own space in world units.
  Matrix3x2 TexelToLocal() const;
  // A sprite is asked for by name: preparing it reads its texture again.
  ReloadJob PrepareReload() override;

  const SpriteBorder& Border() const { return border_; }
  // Raises ArgumentOutOfRange for a negative side or sides that overlap.
  void SetBorder(const SpriteBorder& border);
  // Whether a sliced image repeats the edges along their length (art with a pattern along them)
  // instead of stretching them.
  bool TilesEdges() const { return tileEdges_; }
  void SetTilesEdges(bool tile) { tileEdges_ = tile; }

 private:
  Ref<Texture> texture_;
  IntRect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
  SpriteBorder border_;
  bool tileEdges_ = false;
};

// Owns the textures and sprites made by code (the catalog owns the loaded ones).
class RuntimeAssets {
 public:
  template <class T>
  static Ref<T> Add(std::unique_ptr<T> asset) {
    T* raw = asset.get();
    Store().push_back(std::move(asset));
    return Ref<T>(raw);
  }
  static void Destroy(ObjectId id);
  static void Clear();
  static size_t Count() { return Store().size(); }

 private:
  static std::vector<std::unique_ptr<Asset>>& Store();
};

// Destroys a texture or sprite made by code at once; references to it read as null.
inline void DestroyRuntimeAsset(const Ref<Asset>& asset) { RuntimeAssets::Destroy(asset.Id()); }

}  // namespace puddle
