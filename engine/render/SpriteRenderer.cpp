/*
 * Turns sprites into textured quads recorded in the frame's queue, either as drawings or as mask
 * writes. Both paths build their quad through SpriteQuad, which chains texel, local, world and
 * framebuffer space into one matrix. A missing sprite or texture records nothing.
 */
#include "engine/render/SpriteRenderer.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SortingLayers.hpp"

namespace puddle {

bool Renderable2D::IsVisibleTo(const Camera&) const { return true; }

int SortedRenderer::SortingLayerRank() const { return SortingLayers::Rank(sortingLayerName); }

bool SortedRenderer::IsVisibleTo(const Camera& camera) const {
  int layer = Owner().Layer();
  // The range tests come first because shifting a 32-bit value by a negative count or by 32 and
  // more is undefined; layers outside 0 to 31 skip the culling mask and stay visible.
  return layer < 0 || layer > 31 || (camera.cullingMask & (1u << layer)) != 0;
}

bool SpriteQuad(const puddle::Sprite& sprite, const Matrix3x2& localToTarget, RasterQuad& out) {
  Texture* texture = sprite.GetTexture().Get();
  // On false `out` is untouched; on true the caller still sets tint and mask.
  if (texture == nullptr) return false;
  out.texture = &texture->RasterForDrawing();
  out.source = sprite.TextureRect();
  out.toTarget = localToTarget * sprite.TexelToLocal();
  out.sampling = texture->GetFilterMode() == FilterMode::Point ? Sampling::Nearest : Sampling::Bilinear;
  return true;
}

Rect SpriteRenderer::WorldBounds() const {
  puddle::Sprite* s = sprite.Get();
  if (s == nullptr) return {};
  Rect local = s->LocalBounds();
  const Matrix3x2& m = Owner().LocalToWorldMatrix();
  // All four corners are needed, since under rotation any of them can become an extreme.
  Vector2 corners[4] = {m.MultiplyPoint({local.XMin(), local.YMin()}), m.MultiplyPoint({local.XMax(), local.YMin()}),
                        m.MultiplyPoint({local.XMin(), local.YMax()}), m.MultiplyPoint({local.XMax(), local.YMax()})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::Record(RenderContext& context) const {
  puddle::Sprite* s = sprite.Get();
  if (s == nullptr || color.a <= 0) return;
  // Applied before the object's own matrix, so it mirrors about the local origin, not the sprite's
  // centre.
  Matrix3x2 flip{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0};
  RasterQuad quad;
  if (!SpriteQuad(*s, context.worldToTarget * Owner().LocalToWorldMatrix() * flip, quad)) return;
  quad.tint = PremultipliedRgba(color);
  quad.mask = maskInteraction == SpriteMaskInteraction::VisibleInsideMask    ? MaskTest::VisibleInside
              : maskInteraction == SpriteMaskInteraction::VisibleOutsideMask ? MaskTest::VisibleOutside
                                                                             : MaskTest::None;
  context.queue.Draw(quad, context.clip);
}

void SpriteMask::RecordMask(RenderContext& context) const {
  puddle::Sprite* s = sprite.Get();
  if (s == nullptr) return;
  RasterQuad quad;
  if (!SpriteQuad(*s, context.worldToTarget * Owner().LocalToWorldMatrix(), quad)) return;
  // 0.5 gives 127.5, rounded to 128; 1 gives 255, which the next line holds to 254.
  int cutoff = static_cast<int>(std::lround(Mathf::Clamp01(alphaCutoff) * 255.0f));
  context.queue.WriteMask(quad, static_cast<uint8_t>(std::min(cutoff, 254)), context.clip);
}

}  // namespace puddle
