#pragma once
// UI graphics: things drawn on a canvas inside their rectangle and hit by pointers there.
// Image shows a sprite (or a plain colour), optionally filled to a fraction; Text writes a string.
#include "engine/core/Enum.hpp"
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Renderable2D.hpp"
#include "engine/render/Texture.hpp"

namespace puddle {

template <class T>
class Binder;

class RectTransform;
class Canvas;

class Graphic : public Component {
 public:
  puddle::Color color = puddle::Color::White();
  bool raycastTarget = true;

  puddle::Color Color() const { return color; }
  void SetColor(const puddle::Color& c) { color = c; }
  bool RaycastTarget() const { return raycastTarget; }
  void SetRaycastTarget(bool v) { raycastTarget = v; }

  template <class T>
  static void BindBase(Binder<T>& b) {
    b.Field("color", &Graphic::color);
    b.Field("raycastTarget", &Graphic::raycastTarget);
  }

  // A colour the graphic is multiplied with on top of its own (buttons show their state with it).
  void SetStateTint(const puddle::Color& tint) { stateTint_ = tint; }
  puddle::Color StateTint() const { return stateTint_; }
  // The colour drawn: the graphic's colour with the state tint.
  puddle::Color DrawnColor() const { return color * stateTint_; }

  RectTransform* GetRectTransform() const;
  // The nearest enabled canvas on or above the graphic.
  Canvas* GetCanvas() const;
  // Whether a point in the graphic's own space (pivot at the origin) hits it.
  virtual bool HitTest(Vector2 localPoint) const;
  // Records the graphic; `localToTarget` maps its own space to framebuffer pixels.
  virtual void RecordGraphic(RenderContext& context, const Matrix3x2& localToTarget, float alpha) const = 0;

 protected:
  void Awake() override;
  puddle::Rect LocalRect() const;

 private:
  puddle::Color stateTint_ = puddle::Color::White();
};

// Sliced: the sprite's border keeps its size (a panel's rounded corners), the rest stretches; a
// sprite without a border draws as Simple.
PUDDLE_ENUM(ImageType, Simple, Filled, Sliced)
PUDDLE_ENUM(FillMethod, Horizontal, Vertical)
// Horizontal fills start at the left (0) or right (1); vertical ones at the bottom (0) or top (1).

class Image : public Graphic {
 public:
  static void Bind(Binder<Image>& b);
  Ref<puddle::Sprite> sprite;
  ImageType type = ImageType::Simple;
  puddle::FillMethod fillMethod = puddle::FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool preserveAspect = false;
  // Sliced: whether the middle is drawn (false for a frame whose middle is see-through anyway).
  bool fillCenter = true;
  // Pointers pass through texels whose alpha is below this (0: the whole rectangle is hit).
  float alphaHitTestMinimumThreshold = 0;

  Ref<puddle::Sprite> Sprite() const { return sprite; }
  void SetSprite(Ref<puddle::Sprite> s) { sprite = s; }
  ImageType Type() const { return type; }
  void SetType(ImageType t) { type = t; }
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float f) { fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
  // Sizes the rectangle to the sprite's pixels (through the canvas's reference pixels per unit).
  void SetNativeSize();

  bool HitTest(Vector2 localPoint) const override;
  void RecordGraphic(RenderContext& context, const Matrix3x2& localToTarget, float alpha) const override;

 private:
  // The drawn rectangle (after preserving the aspect) in the graphic's own space.
  puddle::Rect DrawRect() const;
  bool DrawsSliced() const;
  void RecordSliced(RenderContext& context, const Matrix3x2& localToTarget, const RasterQuad& base) const;
  // The texel column (or row) of the sprite at `local` units into the rectangle along one axis.
  float SlicedTexel(float local, float size, int lowBorder, int highBorder, int texels) const;
};

class Text : public Graphic {
 public:
  static void Bind(Binder<Text>& b);
  std::string text;
  std::string font;  // font address (empty: the Japanese-capable default)
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool wrap = true;

  const std::string& GetText() const { return text; }
  void SetText(std::string t) { text = std::move(t); }
  int FontSize() const { return fontSize; }
  void SetFontSize(int size) { fontSize = size; }
  // Changes the font; an unknown address is a FontException naming it.
  void SetFont(const std::string& address);

  void RecordGraphic(RenderContext& context, const Matrix3x2& localToTarget, float alpha) const override;

 protected:
  void Awake() override;

 private:
  Font* ResolveFont() const;
  mutable std::shared_ptr<Font> font_;
  mutable std::string resolvedAddress_;
  mutable bool reported_ = false;
  // The last layout, reused while nothing it depends on changed.
  mutable std::vector<PlacedGlyph> layout_;
  mutable std::string layoutKey_;
};

}  // namespace puddle
