#pragma once
// Textures and sprites. A texture keeps its straight-alpha pixels for code that reads and writes
// them and a premultiplied copy for drawing, refreshed by Apply(). Textures loaded from content are
// read-only: they keep only the drawing copy, which halves their memory. A sprite is a rectangle of a
// texture with a pivot, measured in world units through its pixels per unit.
#include "engine/core/Enum.hpp"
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
  const RasterTexture& Raster() const { return raster_; }

 private:
  void CheckPixel(int x, int y) const;
  void CheckWritable() const;
  Bitmap image_;
  bool readable_ = true;
  RasterTexture raster_;
  FilterMode filter_ = FilterMode::Bilinear;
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

 private:
  Ref<Texture> texture_;
  IntRect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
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
