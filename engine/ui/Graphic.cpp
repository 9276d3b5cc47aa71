/*
 * Turns images and text into textured quads on the render context's queue. RecordGraphic receives
 * the matrix from local space to the target and the combined group alpha, and returns early when
 * nothing would show. Local space has y up, while texels and glyph layouts run down from the
 * top-left, so the matrices here flip y. Images are drawn whole, partly filled or as nine slices,
 * and HitTest repeats the same geometry backwards to find the texel under a point. Text caches its
 * font and its layout between frames.
 */
#include "engine/ui/Graphic.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace puddle {

void Graphic::Awake() {
  if (Owner().GetComponent<RectTransform>() == nullptr) Owner().AddComponent<RectTransform>();
}

RectTransform* Graphic::GetRectTransform() const { return Owner().GetComponent<RectTransform>(); }

// Starts at the graphic's own object, so a canvas on it wins over those above.
Canvas* Graphic::GetCanvas() const {
  for (const SceneObject* o = &Owner(); o; o = o->Parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->Enabled()) return c;
  return nullptr;
}

puddle::Rect Graphic::LocalRect() const {
  RectTransform* rt = GetRectTransform();
  // Without a RectTransform a graphic counts as 100x100 units around its origin.
  return rt ? rt->GetRect() : puddle::Rect{-50, -50, 100, 100};
}

bool Graphic::HitTest(Vector2 localPoint) const { return LocalRect().Contains(localPoint); }

// With preserveAspect, shrinks one side to the sprite's proportions and shares out the spare room
// by the pivot. A square sprite in a 200x100 rectangle becomes 100x100; pivot x 0.5 moves it in by
// 50, and 0 keeps it at the left.
puddle::Rect Image::DrawRect() const {
  puddle::Rect r = LocalRect();
  puddle::Sprite* s = sprite.Get();
  if (!preserveAspect || s == nullptr || r.width <= 0 || r.height <= 0) return r;
  float aspect = static_cast<float>(s->TextureRect().width) / static_cast<float>(s->TextureRect().height);
  Vector2 pivot = GetRectTransform() ? GetRectTransform()->pivot : Vector2{0.5f, 0.5f};
  float w = r.width, h = r.height;
  if (w / h > aspect) w = h * aspect;
  else h = w / aspect;
  return {r.x + (r.width - w) * pivot.x, r.y + (r.height - h) * pivot.y, w, h};
}

void Image::SetNativeSize() {
  puddle::Sprite* s = sprite.Get();
  RectTransform* rt = GetRectTransform();
  if (s == nullptr || rt == nullptr) return;
  Canvas* canvas = GetCanvas();
  float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
  float k = reference / s->PixelsPerUnit();
  // With the anchors together, the parent's size plays no part and sizeDelta is the size itself.
  rt->anchorMax = rt->anchorMin;
  // A sprite of 64 texels at 50 pixels per unit, on a canvas with reference 100, gets k = 2 and
  // becomes 128 units wide.
  rt->sizeDelta = {s->TextureRect().width * k, s->TextureRect().height * k};
  rt->ApplyLayout();
}

// A sliced image without a texture or border is drawn as a plain one. A true result also
// guarantees a sprite, which SlicedTexel and RecordSliced dereference unchecked.
bool Image::DrawsSliced() const {
  puddle::Sprite* s = sprite.Get();
  return type == ImageType::Sliced && s != nullptr && s->GetTexture() && !s->Border().Empty();
}

namespace {

// Local units per texel of a sprite drawn at its own size on the image's canvas.
float UnitsPerTexel(const Canvas* canvas, const puddle::Sprite& sprite) {
  return (canvas ? canvas->ReferencePixelsPerUnit() : 100.0f) / sprite.PixelsPerUnit();
}

// Where the three slices of one axis begin and end: local units from the rectangle's start and
// texels from the sprite's. Borders that do not fit the rectangle shrink alike.
struct SliceAxis {
  float local[4];
  int texel[4];
};

SliceAxis SlicesOf(float size, int lowBorder, int highBorder, int texels, float unitsPerTexel) {
  float low = lowBorder * unitsPerTexel, high = highBorder * unitsPerTexel;
  // Borders of 20 and 20 in a size of 30 give fit = 0.75, so both become 15 and the middle slice
  // is empty. The texel bounds stay as they are, so the borders are squeezed, not cropped. The
  // second test avoids dividing by zero when there are no borders.
  if (low + high > size && low + high > 0) {
    const float fit = size / (low + high);
    low *= fit;
    high *= fit;
  }
  return {{0, low, size - high, size}, {0, lowBorder, texels - highBorder, texels}};
}

}  // namespace

// Maps a distance along one axis back to a texel. For size 100, 30 texels, borders of 10 and one
// unit per texel, local 50 lies halfway through the middle slice (10 to 90) and gives texel 15.
float Image::SlicedTexel(float local, float size, int lowBorder, int highBorder, int texels) const {
  const SliceAxis axis = SlicesOf(size, lowBorder, highBorder, texels, UnitsPerTexel(GetCanvas(), *sprite.Get()));
  int slice = local < axis.local[1] ? 0 : (local < axis.local[2] ? 1 : 2);
  const float span = axis.local[slice + 1] - axis.local[slice];
  // An empty slice has no length to divide by, so its first texel is used.
  if (!(span > 0)) return static_cast<float>(axis.texel[slice]);
  return axis.texel[slice] + (local - axis.local[slice]) / span * (axis.texel[slice + 1] - axis.texel[slice]);
}

bool Image::HitTest(Vector2 p) const {
  if (!Graphic::HitTest(p)) return false;
  puddle::Sprite* s = sprite.Get();
  // Without a positive threshold or a texture to read, the rectangle test alone decides.
  if (alphaHitTestMinimumThreshold <= 0 || s == nullptr || !s->GetTexture()) return true;
  const bool sliced = DrawsSliced();
  // Matches the drawing: slices fill the whole rectangle even with preserveAspect, other images
  // only their fitted part. Points in the spare room beside a fitted sprite miss.
  puddle::Rect r = sliced ? LocalRect() : DrawRect();
  if (!r.Contains(p)) return false;
  const IntRect& src = s->TextureRect();
  // v is measured from the top edge, because texel rows run downwards.
  float u = (p.x - r.x) / r.width * src.width, v = (r.YMax() - p.y) / r.height * src.height;
  if (sliced) {
    // Repeated edges are read as stretched: close enough for where a finger lands.
    const SpriteBorder& b = s->Border();
    u = SlicedTexel(p.x - r.x, r.width, b.left, b.right, src.width);
    v = SlicedTexel(r.YMax() - p.y, r.height, b.top, b.bottom, src.height);
  }
  // A point on the far edge gives u equal to the width, one past the last texel, so it is clamped
  // into the sprite.
  int x = src.x + std::clamp(static_cast<int>(u), 0, src.width - 1);
  int y = src.y + std::clamp(static_cast<int>(v), 0, src.height - 1);
  return s->GetTexture()->GetPixel(x, y).a >= alphaHitTestMinimumThreshold;
}

// Draws up to nine slices, row 0 at the top. Base supplies texture, tint and sampling; source,
// region and matrix are set for each slice.
void Image::RecordSliced(RenderContext& context, const Matrix3x2& localToTarget, const RasterQuad& base) const {
  const puddle::Sprite& s = *sprite.Get();
  const SpriteBorder& border = s.Border();
  const IntRect& src = s.TextureRect();
  const puddle::Rect r = LocalRect();
  const float k = UnitsPerTexel(GetCanvas(), s);
  const SliceAxis xs = SlicesOf(r.width, border.left, border.right, src.width, k);
  const SliceAxis ys = SlicesOf(r.height, border.top, border.bottom, src.height, k);  // from the top
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (row == 1 && column == 1 && !fillCenter) continue;
      const float width = xs.local[column + 1] - xs.local[column], height = ys.local[row + 1] - ys.local[row];
      const int texelsWide = xs.texel[column + 1] - xs.texel[column], texelsHigh = ys.texel[row + 1] - ys.texel[row];
      // Skips empty slices, which would otherwise cause a division by zero texels below.
      if (!(width > 0) || !(height > 0) || texelsWide <= 0 || texelsHigh <= 0) continue;
      // A patterned edge repeats in whole copies, each stretched a little so that they fill it.
      long across = 1, down = 1;
      // A top edge 96 units wide with a 10 unit pattern gives 9.6, rounded to 10 copies of 9.6
      // units each. At least one copy is kept, however short the edge.
      if (s.TilesEdges() && column == 1 && row != 1) across = std::max(1L, std::lround(width / (texelsWide * k)));
      if (s.TilesEdges() && row == 1 && column != 1) down = std::max(1L, std::lround(height / (texelsHigh * k)));
      const float stepX = width / static_cast<float>(across), stepY = height / static_cast<float>(down);
      RasterQuad quad = base;
      // Each slice samples only its own texels, so that neighbours never bleed into it.
      quad.source = {src.x + xs.texel[column], src.y + ys.texel[row], texelsWide, texelsHigh};
      quad.region = {0, 0, static_cast<float>(texelsWide), static_cast<float>(texelsHigh)};
      for (long i = 0; i < across; ++i) {
        for (long j = 0; j < down; ++j) {
          const float left = r.x + xs.local[column] + static_cast<float>(i) * stepX;
          const float top = r.YMax() - ys.local[row] - static_cast<float>(j) * stepY;
          // Scales one texel to its share of the copy and flips y, starting from the copy's
          // top-left corner.
          quad.toTarget = localToTarget * Matrix3x2{stepX / texelsWide, 0, 0, -stepY / texelsHigh, left, top};
          context.queue.Draw(quad, context.clip);
        }
      }
    }
  }
}

void Image::RecordGraphic(RenderContext& context, const Matrix3x2& localToTarget, float alpha) const {
  puddle::Color c = DrawnColor();
  // The group alpha has to go in before the colour is premultiplied.
  c.a *= alpha;
  puddle::Rect r = DrawRect();
  float fill = type == ImageType::Filled ? Mathf::Clamp01(fillAmount) : 1.0f;
  if (c.a <= 0 || r.width <= 0 || r.height <= 0 || fill <= 0) return;
  RasterQuad quad;
  quad.tint = PremultipliedRgba(c);
  float tw = 1, th = 1;
  puddle::Sprite* s = sprite.Get();
  Texture* texture = s ? s->GetTexture().Get() : nullptr;
  if (texture != nullptr) {
    quad.texture = &texture->RasterForDrawing();
    quad.source = s->TextureRect();
    quad.sampling = texture->GetFilterMode() == FilterMode::Point ? Sampling::Nearest : Sampling::Bilinear;
    tw = static_cast<float>(quad.source.width);
    th = static_cast<float>(quad.source.height);
  }
  // Local space of the quad: the texels (or a unit square), y down from the top-left.
  Matrix3x2 quadToLocal{r.width / tw, 0, 0, -r.height / th, r.x, r.YMax()};
  if (type == ImageType::Sliced && DrawsSliced()) {
    RecordSliced(context, localToTarget, quad);
    return;
  }
  quad.toTarget = localToTarget * quadToLocal;
  quad.region = {0, 0, tw, th};
  // A partial fill crops the region and leaves the matrix alone, so the picture is cut off, not
  // squeezed. With fill 0.25 and 80 texels across, origin 1 shows texels 60 to 80, any other 0 to
  // 20. Vertically the region counts from the top, so any origin but 1 fills from the bottom.
  if (fill < 1) {
    if (fillMethod == puddle::FillMethod::Horizontal)
      quad.region = fillOrigin == 1 ? puddle::Rect{(1 - fill) * tw, 0, fill * tw, th} : puddle::Rect{0, 0, fill * tw, th};
    else quad.region = fillOrigin == 1 ? puddle::Rect{0, 0, tw, fill * th} : puddle::Rect{0, (1 - fill) * th, tw, fill * th};
  }
  context.queue.Draw(quad, context.clip);
}

void Text::Awake() {
  Graphic::Awake();
  ResolveFont();
}

void Text::SetFont(const std::string& address) {
  // Fetched before any member changes: if the font cannot be loaded and this throws, the text
  // keeps its old one.
  std::shared_ptr<Font> f = FontLibrary::Get(address);
  font = address;
  font_ = std::move(f);
  resolvedAddress_ = address;
  // The layout key does not contain the font, so it must be cleared or glyphs of the old font
  // would stay.
  layoutKey_.clear();
}

Font* Text::ResolveFont() const {
  // Comparing addresses also catches code that writes the font field directly.
  if (font_ && resolvedAddress_ == font) return font_.get();
  try {
    font_ = FontLibrary::Get(font);
    resolvedAddress_ = font;
    reported_ = false;
    layoutKey_.clear();
  } catch (const Exception& e) {
    // After a failure each call tries again, but only the first logs, until a font loads and
    // resets the flag.
    if (!reported_) Log::Error("Text '" + Owner().Path() + "': " + e.what());
    reported_ = true;
    font_.reset();
  }
  return font_.get();
}

void Text::RecordGraphic(RenderContext& context, const Matrix3x2& localToTarget, float alpha) const {
  puddle::Color c = DrawnColor();
  c.a *= alpha;
  if (text.empty() || c.a <= 0) return;
  Font* f = ResolveFont();
  if (f == nullptr) return;
  // Pixels per unit of the text's own space: glyphs are rasterised at the size they appear.
  double k = std::sqrt(
      std::fabs(static_cast<double>(localToTarget.a) * localToTarget.d - static_cast<double>(localToTarget.b) * localToTarget.c));
  // A collapsed matrix would make the inverse below infinite.
  if (!(k > 1e-6) || !std::isfinite(k)) return;
  int pixelSize = static_cast<int>(std::clamp(std::lround(fontSize * k), 1L, 1000L));
  puddle::Rect r = LocalRect();
  float boxWidth = static_cast<float>(r.width * k), boxHeight = static_cast<float>(r.height * k);
  // Holds every layout input except the font, so unchanged text is not laid out again each frame.
  std::string key = std::to_string(pixelSize) + '|' + std::to_string(boxWidth) + '|' + std::to_string(boxHeight) + '|' +
                    std::to_string(static_cast<int>(alignment)) + '|' + (wrap ? '1' : '0') + '|' + std::to_string(lineSpacing) +
                    '|' + text;
  if (key != layoutKey_) {
    layout_ = LayoutText(*f, text, boxWidth, boxHeight, {pixelSize, alignment, wrap, lineSpacing});
    layoutKey_ = std::move(key);
  }
  const float inv = static_cast<float>(1.0 / k);
  // The layout is in pixels from the box's top-left corner, and inv takes it back to local units.
  // At scale 2 the factors 2 and 0.5 cancel, so enlarged upright text still passes the snap test
  // below.
  const Matrix3x2 boxToTarget = localToTarget * Matrix3x2{inv, 0, 0, -inv, r.x, r.YMax()};
  // Upright, unscaled text lands on whole pixels and is copied, not filtered: crisp glyphs.
  const bool snap = std::fabs(boxToTarget.a - 1) < 1e-3f && std::fabs(boxToTarget.d - 1) < 1e-3f &&
                    std::fabs(boxToTarget.b) < 1e-4f && std::fabs(boxToTarget.c) < 1e-4f;
  const uint32_t tint = PremultipliedRgba(c);
  for (const PlacedGlyph& g : layout_) {
    RasterQuad quad;
    quad.texture = &g.glyph->bitmap;
    quad.source = {0, 0, g.glyph->bitmap.width, g.glyph->bitmap.height};
    quad.toTarget = boxToTarget * Matrix3x2{1, 0, 0, 1, g.x, g.y};
    // Each glyph is rounded by itself, so an x of 10.4 is drawn at 10.
    if (snap) quad.toTarget = {1, 0, 0, 1, std::round(quad.toTarget.tx), std::round(quad.toTarget.ty)};
    quad.tint = tint;
    quad.sampling = snap ? Sampling::Nearest : Sampling::Bilinear;
    context.queue.Draw(quad, context.clip);
  }
}

}  // namespace puddle
