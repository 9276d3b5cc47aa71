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

Canvas* Graphic::GetCanvas() const {
  for (const SceneObject* o = &Owner(); o; o = o->Parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->Enabled()) return c;
  return nullptr;
}

puddle::Rect Graphic::LocalRect() const {
  RectTransform* rt = GetRectTransform();
  return rt ? rt->GetRect() : puddle::Rect{-50, -50, 100, 100};
}

bool Graphic::HitTest(Vector2 localPoint) const { return LocalRect().Contains(localPoint); }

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
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = {s->TextureRect().width * k, s->TextureRect().height * k};
  rt->ApplyLayout();
}

bool Image::HitTest(Vector2 p) const {
  if (!Graphic::HitTest(p)) return false;
  puddle::Sprite* s = sprite.Get();
  if (alphaHitTestMinimumThreshold <= 0 || s == nullptr || !s->GetTexture()) return true;
  puddle::Rect r = DrawRect();
  if (!r.Contains(p)) return false;
  const IntRect& src = s->TextureRect();
  int x = src.x + std::clamp(static_cast<int>((p.x - r.x) / r.width * src.width), 0, src.width - 1);
  int y = src.y + std::clamp(static_cast<int>((r.YMax() - p.y) / r.height * src.height), 0, src.height - 1);
  return s->GetTexture()->GetPixel(x, y).a >= alphaHitTestMinimumThreshold;
}

void Image::RecordGraphic(RenderContext& context, const Matrix3x2& localToTarget, float alpha) const {
  puddle::Color c = DrawnColor();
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
    quad.texture = &texture->Raster();
    quad.source = s->TextureRect();
    quad.sampling = texture->GetFilterMode() == FilterMode::Point ? Sampling::Nearest : Sampling::Bilinear;
    tw = static_cast<float>(quad.source.width);
    th = static_cast<float>(quad.source.height);
  }
  // Local space of the quad: the texels (or a unit square), y down from the top-left.
  Matrix3x2 quadToLocal{r.width / tw, 0, 0, -r.height / th, r.x, r.YMax()};
  quad.toTarget = localToTarget * quadToLocal;
  quad.region = {0, 0, tw, th};
  if (fill < 1) {
    if (fillMethod == puddle::FillMethod::Horizontal)
      quad.region = fillOrigin == 1 ? puddle::Rect{(1 - fill) * tw, 0, fill * tw, th} : puddle::Rect{0, 0, fill * tw, th};
    else
      quad.region = fillOrigin == 1 ? puddle::Rect{0, 0, tw, fill * th} : puddle::Rect{0, (1 - fill) * th, tw, fill * th};
  }
  context.queue.Draw(quad, context.clip);
}

void Text::Awake() {
  Graphic::Awake();
  ResolveFont();
}

void Text::SetFont(const std::string& address) {
  std::shared_ptr<Font> f = FontLibrary::Get(address);
  font = address;
  font_ = std::move(f);
  resolvedAddress_ = address;
  layoutKey_.clear();
}

Font* Text::ResolveFont() const {
  if (font_ && resolvedAddress_ == font) return font_.get();
  try {
    font_ = FontLibrary::Get(font);
    resolvedAddress_ = font;
    reported_ = false;
    layoutKey_.clear();
  } catch (const Exception& e) {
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
  double k = std::sqrt(std::fabs(static_cast<double>(localToTarget.a) * localToTarget.d -
                                 static_cast<double>(localToTarget.b) * localToTarget.c));
  if (!(k > 1e-6) || !std::isfinite(k)) return;
  int pixelSize = static_cast<int>(std::clamp(std::lround(fontSize * k), 1L, 1000L));
  puddle::Rect r = LocalRect();
  float boxWidth = static_cast<float>(r.width * k), boxHeight = static_cast<float>(r.height * k);
  std::string key = std::to_string(pixelSize) + '|' + std::to_string(boxWidth) + '|' + std::to_string(boxHeight) +
                    '|' + std::to_string(static_cast<int>(alignment)) + '|' + (wrap ? '1' : '0') + '|' +
                    std::to_string(lineSpacing) + '|' + text;
  if (key != layoutKey_) {
    layout_ = LayoutText(*f, text, boxWidth, boxHeight, {pixelSize, alignment, wrap, lineSpacing});
    layoutKey_ = std::move(key);
  }
  const float inv = static_cast<float>(1.0 / k);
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
    if (snap) quad.toTarget = {1, 0, 0, 1, std::round(quad.toTarget.tx), std::round(quad.toTarget.ty)};
    quad.tint = tint;
    quad.sampling = snap ? Sampling::Nearest : Sampling::Bilinear;
    context.queue.Draw(quad, context.clip);
  }
}

}  // namespace puddle
