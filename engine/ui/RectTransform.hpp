#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle. Layout writes the
// element's local position; moving the object by code shifts its anchored position instead of
// being undone at the next layout.
#include "engine/core/Component.hpp"
#include "engine/ui/RectLayout.hpp"

namespace puddle {

template <class T>
class Binder;

class RectTransform : public Component {
 public:
  static void Bind(Binder<RectTransform>& b);
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};
  Vector2 pivot{0.5f, 0.5f};

  Vector2 AnchorMin() const { return anchorMin; }
  void SetAnchorMin(Vector2 v) { anchorMin = v; }
  Vector2 AnchorMax() const { return anchorMax; }
  void SetAnchorMax(Vector2 v) { anchorMax = v; }
  Vector2 AnchoredPosition() const { return anchoredPosition; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition = v; }
  Vector2 SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(Vector2 v) { sizeDelta = v; }
  Vector2 Pivot() const { return pivot; }
  void SetPivot(Vector2 v) { pivot = v; }

  // The rectangle in the element's own space (origin at the pivot), as last laid out.
  const puddle::Rect& GetRect() const { return rect_; }
  Vector2 Size() const { return rect_.Size(); }
  // World-space corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  Vector3 WorldCenter() const;

  // The parent's RectTransform, or null at the top of a UI tree.
  RectTransform* ParentRect() const;
  // Lays this element out in its parent's rectangle (or by its size alone at the top), then its children.
  void LayoutHierarchy();
  // Lays out only this element.
  void ApplyLayout();
  // Sets the rectangle directly (the canvas does this for its own root).
  void SetDrivenRect(const puddle::Rect& rect) {
    rect_ = rect;
    driven_ = true;
  }
  bool IsDriven() const { return driven_; }

 protected:
  void Awake() override;

 private:
  puddle::Rect rect_{-50, -50, 100, 100};
  bool driven_ = false;
  bool wrotePosition_ = false;
  Vector2 writtenPosition_;
};

}  // namespace puddle
