#pragma once
// Draws a sprite at its object's transform: tinted, optionally flipped, inside or outside the
// sprite masks.
#include "engine/core/Enum.hpp"
#include <string>

#include "engine/core/Component.hpp"
#include "engine/render/Renderable2D.hpp"
#include "engine/render/Texture.hpp"

namespace puddle {

template <class T>
class Binder;

PUDDLE_ENUM(SpriteMaskInteraction, None, VisibleInsideMask, VisibleOutsideMask)

// The sorting fields shared by sprite renderers and particle systems.
class SortedRenderer : public Component, public Renderable2D {
 public:
  const std::string& SortingLayerName() const { return sortingLayerName; }
  void SetSortingLayerName(std::string name) { sortingLayerName = std::move(name); }
  int SortingOrder() const override { return sortingOrder; }
  void SetSortingOrder(int order) { sortingOrder = order; }
  int SortingLayerRank() const override;
  bool IsVisibleTo(const Camera& camera) const override;

  template <class T>
  static void BindBase(Binder<T>& b) {
    b.Field("sortingLayerName", &SortedRenderer::sortingLayerName);
    b.Field("sortingOrder", &SortedRenderer::sortingOrder);
  }

  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
};

class SpriteRenderer : public SortedRenderer {
 public:
  static void Bind(Binder<SpriteRenderer>& b);
  Ref<puddle::Sprite> Sprite() const { return sprite; }
  void SetSprite(Ref<puddle::Sprite> s) { sprite = s; }
  puddle::Color Color() const { return color; }
  void SetColor(const puddle::Color& c) { color = c; }
  bool FlipX() const { return flipX; }
  void SetFlipX(bool flip) { flipX = flip; }
  bool FlipY() const { return flipY; }
  void SetFlipY(bool flip) { flipY = flip; }
  SpriteMaskInteraction MaskInteraction() const { return maskInteraction; }
  void SetMaskInteraction(SpriteMaskInteraction m) { maskInteraction = m; }

  // The drawn rectangle's corners in world space (empty without a sprite).
  Rect WorldBounds() const;
  void Record(RenderContext& context) const override;

  Ref<puddle::Sprite> sprite;
  puddle::Color color = puddle::Color::White();
  bool flipX = false;
  bool flipY = false;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
};

// Adds its sprite's shape (texels above the alpha cutoff) to the mask that sprites with a mask
// interaction test against. It draws nothing itself.
class SpriteMask : public Component {
 public:
  static void Bind(Binder<SpriteMask>& b);
  Ref<puddle::Sprite> Sprite() const { return sprite; }
  void SetSprite(Ref<puddle::Sprite> s) { sprite = s; }
  float AlphaCutoff() const { return alphaCutoff; }
  void SetAlphaCutoff(float cutoff) { alphaCutoff = cutoff; }

  void RecordMask(RenderContext& context) const;

  Ref<puddle::Sprite> sprite;
  float alphaCutoff = 0.2f;
};

// The quad of a sprite drawn with `localToWorld` (shared by the sprite drawing components).
bool SpriteQuad(const puddle::Sprite& sprite, const Matrix3x2& localToTarget, RasterQuad& out);

}  // namespace puddle
