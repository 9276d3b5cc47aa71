#pragma once
// On a canvas's object: once, as soon as the canvas, its scaler and a camera are there (when it
// wakes, else on the first frame that has them), chooses whether the canvas keeps its reference
// width or height for this screen and sizes the 2D camera to show exactly the canvas height.
// Later screen size changes are not followed.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/RectTransform.hpp"
#include "trellin/Utility/ResolutionFitting.hpp"

namespace Quibblo::Trellin {

class ResolutionAdjuster : public puddle::Component {
 public:
  static void Bind(puddle::Binder<ResolutionAdjuster>& b);

  static constexpr puddle::Vector2 DefaultReferenceResolution = ResolutionFitting::DefaultReferenceResolution;
  static constexpr puddle::Vector2 FullReferenceResolution = ResolutionFitting::FullReferenceResolution;
  static constexpr float DefaultReferenceAspectRatio = ResolutionFitting::DefaultReferenceAspectRatio;

  // The canvas's camera when it is not an overlay, otherwise the first camera of the open scenes.
  puddle::Ref<puddle::Camera> CurrentCamera();
  float CalculateMatchWidthOrHeight() const { return ResolutionFitting::CalculateMatchWidthOrHeight(screenAspectRatio); }
  static bool IsSpecialScreenResolution(puddle::Vector2 screenResolution) {
    return ResolutionFitting::IsSpecialScreenResolution(screenResolution);
  }
  // One fitting step for the current screen (what every frame does until the fit has happened).
  void Fit();

  puddle::Ref<puddle::RectTransform> rectangle;
  puddle::Ref<puddle::Canvas> canvas;
  puddle::Ref<puddle::CanvasScaler> canvasScaler;
  bool drawGizmosOnSelected = true;

 protected:
  void Awake() override;
  void Update() override { Fit(); }

 private:
  puddle::Ref<puddle::Camera> currentCamera_;
  puddle::Vector2 latestScreenResolution_{0, 0};
  float screenAspectRatio = 0;
};

}  // namespace Quibblo::Trellin
