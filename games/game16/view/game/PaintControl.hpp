#pragma once
// The paint layer of one slime: blobs of paint under PaintParent, drawn only inside the mask (the
// slime's body), and the points of the body that are still to be painted. A tap removes every
// point within PaintRadius of it; the body counts as painted when fewer than CompleteRemaining
// points are left.
#include <string>
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace Quibblo::Game16::View::Game {

class PaintControl : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game16.View.Game.PaintControl";
  static void Bind(puddle::BinderOf<PaintControl> auto& b) {
    b.Field("mask", &PaintControl::mask);
    b.Field("PaintParent", &PaintControl::PaintParent);
    b.Field("PaintPrefab", &PaintControl::PaintPrefab);
  }
  static constexpr float PaintRadius = 2.0f;
  static constexpr int CompleteRemaining = 6;

  void SetPaintColor(puddle::Color color) { paintColor = color; }
  // The mask is drawn only while there is paint to cut (it costs a pass over the body each redraw).
  void SetPaintEnable(bool enable);
  bool PaintEnable() const { return paintEnable; }
  // The mask takes the target's sprite and world position.
  void SetMask(const puddle::SpriteRenderer& target);
  void AddPoint(puddle::Vector2 point);
  // A blob at (x, y, 0) and the points it covers gone; false (and nothing done) while disabled.
  bool Paint(puddle::Vector2 worldPos);
  bool IsComplete() const { return static_cast<int>(localPoints.size()) < CompleteRemaining; }
  // No points left and every blob gone.
  void Reset();

  const std::vector<puddle::Vector2>& LocalPoints() const { return localPoints; }
  int BlobCount() const;

  puddle::Ref<puddle::SpriteMask> mask;
  puddle::Ref<puddle::SceneObject> PaintParent;
  std::string PaintPrefab;  // layout address of one blob

 private:
  std::vector<puddle::Vector2> localPoints;  // relative to PaintParent's position
  puddle::Color paintColor = puddle::Color::White();
  bool paintEnable = false;
};

}  // namespace Quibblo::Game16::View::Game
