#pragma once
// Gauges: a progress value from 0 to 1 drawn as a bar fill or as a marker moving over its parent.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Enum.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Quibblo::Trellin::UI::Internal::Gauge {

// Something that shows progress.
template <class T>
class IProgressReceiver {
 public:
  virtual ~IProgressReceiver() = default;
  virtual void Report(T value) = 0;
};

PUDDLE_ENUM(MoveDirection, Up = 0, Down = 1, Left = 2, Right = 3)

class ProgressAnchoredPosition : public puddle::Component, public IProgressReceiver<float> {
 public:
  static constexpr const char* kTypeName = "Quibblo.Trellin.UI.Internal.Gauge.ProgressAnchoredPosition";
  static void Bind(puddle::Binder<ProgressAnchoredPosition>& b);

  MoveDirection moveDirection = MoveDirection::Right;

  // The marker's position for `ratio` inside a parent of `parentSize`, keeping the coordinate the
  // direction does not move (taken from `current`).
  static puddle::Vector2 CalculateAnchoredPosition(MoveDirection direction, puddle::Vector2 parentSize, float ratio,
                                                   puddle::Vector2 current);
  puddle::Vector2 CalculateAnchoredPosition(puddle::Vector2 parentSize, float ratio) const;
  void Report(float ratio) override;

 protected:
  void Awake() override;

 private:
  puddle::Ref<puddle::RectTransform> targetRect_;
  puddle::Ref<puddle::RectTransform> parentRect_;
};

class ProgressFillAmount : public puddle::Component, public IProgressReceiver<float> {
 public:
  static constexpr const char* kTypeName = "Quibblo.Trellin.UI.Internal.Gauge.ProgressFillAmount";
  static void Bind(puddle::Binder<ProgressFillAmount>& b);

  puddle::Ref<puddle::Image> image;
  void Report(float value) override;
};

}  // namespace Quibblo::Trellin::UI::Internal::Gauge
