#include "trellin/Component/ResolutionAdjuster.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"

namespace Quibblo::Trellin {

void ResolutionAdjuster::Bind(puddle::Binder<ResolutionAdjuster>& b) {
  b.Field("rectangle", &ResolutionAdjuster::rectangle);
  b.Field("canvas", &ResolutionAdjuster::canvas);
  b.Field("canvasScaler", &ResolutionAdjuster::canvasScaler);
  b.Field("drawGizmosOnSelected", &ResolutionAdjuster::drawGizmosOnSelected);
}

void ResolutionAdjuster::Awake() {
  if (!rectangle) rectangle = Owner().GetComponent<puddle::RectTransform>();
  if (!canvas) canvas = Owner().GetComponent<puddle::Canvas>();
  if (!canvasScaler) canvasScaler = Owner().GetComponent<puddle::CanvasScaler>();
  // At once when everything is there: a scene loaded during a frame is drawn before its first
  // update, and components that read the camera on their first frame (screen-edge walls) must
  // already see the fitted view.
  Fit();
}

puddle::Ref<puddle::Camera> ResolutionAdjuster::CurrentCamera() {
  if (currentCamera_) return currentCamera_;
  puddle::Canvas* c = canvas.Get();
  if (c && c->RenderMode() != puddle::RenderMode::ScreenSpaceOverlay && c->WorldCamera()) {
    currentCamera_ = c->WorldCamera();
  } else {
    currentCamera_ = puddle::Engine::Current().FindObjectOfType<puddle::Camera>();
  }
  return currentCamera_;
}

void ResolutionAdjuster::Fit() {
  puddle::RectTransform* rect = rectangle.Get();
  puddle::CanvasScaler* scaler = canvasScaler.Get();
  if (!rect || !canvas || !scaler) return;
  puddle::Camera* camera = CurrentCamera().Get();
  if (!camera) return;
  puddle::Vector2 screen{static_cast<float>(puddle::Screen::Width()), static_cast<float>(puddle::Screen::Height())};
  float dx = screen.x - latestScreenResolution_.x, dy = screen.y - latestScreenResolution_.y;
  if (dx * dx + dy * dy < 1e-10f) return;
  screenAspectRatio = screen.y > 0 ? screen.x / screen.y : 0.0f;
  scaler->SetReferenceResolution(IsSpecialScreenResolution(screen) ? FullReferenceResolution : DefaultReferenceResolution);
  scaler->SetMatchWidthOrHeight(CalculateMatchWidthOrHeight());
  latestScreenResolution_ = screen;
  scaler->Handle();  // the canvas rectangle has its new size at once
  camera->SetOrthographicSize(ResolutionFitting::OrthographicSizeFor(rect->GetRect().height, scaler->ReferencePixelsPerUnit()));
  // In the application the fit happens once.
  SetEnabled(false);
}

}  // namespace Quibblo::Trellin
