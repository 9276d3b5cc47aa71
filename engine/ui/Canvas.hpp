#pragma once
// A canvas: the root of a UI tree. It sizes its own rectangle to the screen (screen-space modes)
// divided by its scale factor, places itself over the screen or in front of its camera, lays its
// tree out, and draws its graphics in hierarchy order.
#include "engine/core/Enum.hpp"
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderable2D.hpp"

namespace puddle {

template <class T>
class Binder;

PUDDLE_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

class RectTransform;
class Graphic;

class Canvas : public Component, public Renderable2D {
 public:
  static void Bind(Binder<Canvas>& b);
  puddle::RenderMode renderMode = puddle::RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  puddle::RenderMode RenderMode() const { return renderMode; }
  void SetRenderMode(puddle::RenderMode mode) { renderMode = mode; }
  Camera* WorldCamera() const { return worldCamera.Get(); }
  void SetWorldCamera(Ref<Camera> camera) { worldCamera = camera; }
  float PlaneDistance() const { return planeDistance; }
  void SetPlaneDistance(float d) { planeDistance = d; }
  const std::string& SortingLayerName() const { return sortingLayerName; }
  void SetSortingLayerName(std::string name) { sortingLayerName = std::move(name); }
  int SortingOrder() const override { return sortingOrder; }
  void SetSortingOrder(int order) { sortingOrder = order; }
  int SortingLayerRank() const override;

  // Screen pixels per canvas unit (set by a canvas scaler; 1 otherwise).
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);
  float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu > 0 ? ppu : 100; }

  // The outermost enabled canvas above (or on) this object.
  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // The camera pointer events are converted with: the world camera in camera mode, the main
  // camera in world space, none for overlays (a camera mode without camera acts as an overlay).
  Camera* EventCamera() const;
  bool DrawsAsOverlay() const;

  // Places the canvas and lays out its whole tree now.
  void UpdateLayout();
  // Lays out every enabled root canvas (the frame does this before drawing and before pointer events).
  static void ForceUpdateCanvases();
  static std::vector<Canvas*> AllCanvases();

  // Screen point to world (in the canvas's plane) and back, by the render mode.
  Vector3 ScreenToWorld(Vector2 screen) const;
  Vector2 WorldToScreen(Vector3 world) const;

  // Graphics under this canvas in drawing order (hierarchy order), active and enabled only.
  std::vector<Graphic*> GraphicsInOrder() const;

  bool IsVisibleTo(const Camera& camera) const override;
  void Record(RenderContext& context) const override;
  // Draws the canvas with world positions mapped by `worldToTarget`.
  void RecordWith(RenderContext& context, const Matrix3x2& worldToTarget) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor_ = 1;
  float referencePixelsPerUnit_ = 100;
};

}  // namespace puddle
