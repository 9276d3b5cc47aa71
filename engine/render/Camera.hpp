#pragma once
// The orthographic 2D camera: what part of the world shows where on the screen, cleared with its
// background colour, drawn in depth order with the other cameras.
#include "engine/core/Enum.hpp"
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Projection.hpp"

namespace puddle {

template <class T>
class Binder;

PUDDLE_ENUM(CameraClearFlags, SolidColor, Depth, Nothing)

class Camera : public Component {
 public:
  static void Bind(Binder<Camera>& b);
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = -1;            // cameras draw from low to high depth
  Rect rect{0, 0, 1, 1};       // the viewport, as fractions of the screen
  uint32_t cullingMask = ~0u;  // layers (bits) the camera shows
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  // The first enabled camera tagged "MainCamera"; null when there is none.
  static Camera* Main();
  // Enabled cameras in drawing order (depth, then the order they were enabled).
  static std::vector<Camera*> AllCameras();

  float OrthographicSize() const { return orthographicSize; }
  void SetOrthographicSize(float size) { orthographicSize = size; }
  float Aspect() const { return Projection().Aspect(); }
  // The viewport in screen pixels for the current screen size.
  Rect PixelRect() const;
  OrthographicProjection Projection() const;

  Vector3 WorldToScreenPoint(Vector3 world) const { return Projection().WorldToScreenPoint(world); }
  Vector3 ScreenToWorldPoint(Vector3 screen) const { return Projection().ScreenToWorldPoint(screen); }
  Vector3 WorldToViewportPoint(Vector3 world) const { return Projection().WorldToViewportPoint(world); }
  Vector3 ViewportToWorldPoint(Vector3 viewport) const { return Projection().ViewportToWorldPoint(viewport); }
  Vector3 ScreenToViewportPoint(Vector3 screen) const { return Projection().ScreenToViewportPoint(screen); }
  Vector3 ViewportToScreenPoint(Vector3 viewport) const { return Projection().ViewportToScreenPoint(viewport); }
  Ray ScreenPointToRay(Vector3 screen) const { return Projection().ScreenPointToRay(screen); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  long long enableOrder_ = 0;
};

}  // namespace puddle
