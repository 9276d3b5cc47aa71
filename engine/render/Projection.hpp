#pragma once
// Orthographic projection of a 2D camera: conversions between world, viewport and screen points.
// Screen points are pixels with the origin at the bottom-left; viewport points are 0..1 over the
// camera's viewport rectangle; the camera looks along +z, so a point's screen z is its distance
// in front of the camera.
#include "engine/core/Math.hpp"

namespace puddle {

struct Ray {
  Vector3 origin;
  Vector3 direction;
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct OrthographicProjection {
  Vector3 position;            // the camera's world position
  float orthographicSize = 5;  // half the visible height in world units
  Rect pixelRect{0, 0, 1, 1};  // the viewport in screen pixels
  float nearClipPlane = 0.3f;

  float Aspect() const { return pixelRect.height > 0 ? pixelRect.width / pixelRect.height : 1.0f; }
  float VisibleHeight() const { return orthographicSize * 2.0f; }
  float VisibleWidth() const { return VisibleHeight() * Aspect(); }
  // World units per screen pixel.
  float UnitsPerPixel() const { return pixelRect.height > 0 ? VisibleHeight() / pixelRect.height : 0.0f; }

  Vector3 WorldToViewportPoint(Vector3 world) const {
    float w = VisibleWidth(), h = VisibleHeight();
    return {w > 0 ? (world.x - position.x) / w + 0.5f : 0.5f, h > 0 ? (world.y - position.y) / h + 0.5f : 0.5f,
            world.z - position.z};
  }
  Vector3 ViewportToWorldPoint(Vector3 viewport) const {
    return {position.x + (viewport.x - 0.5f) * VisibleWidth(), position.y + (viewport.y - 0.5f) * VisibleHeight(),
            position.z + viewport.z};
  }
  Vector3 ViewportToScreenPoint(Vector3 viewport) const {
    return {pixelRect.x + viewport.x * pixelRect.width, pixelRect.y + viewport.y * pixelRect.height, viewport.z};
  }
  Vector3 ScreenToViewportPoint(Vector3 screen) const {
    return {pixelRect.width > 0 ? (screen.x - pixelRect.x) / pixelRect.width : 0.0f,
            pixelRect.height > 0 ? (screen.y - pixelRect.y) / pixelRect.height : 0.0f, screen.z};
  }
  Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
  Vector3 ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
  // Starts on the near plane and runs along the view direction.
  Ray ScreenPointToRay(Vector3 screen) const {
    Vector3 s = screen;
    s.z = nearClipPlane;
    return {ScreenToWorldPoint(s), {0, 0, 1}};
  }
  // World (x, y) to screen pixels as an affine map, for drawing.
  Matrix3x2 WorldToScreenMatrix() const {
    float k = UnitsPerPixel() > 0 ? 1.0f / UnitsPerPixel() : 0.0f;
    Vector2 centre = pixelRect.Center();
    return {k, 0, 0, k, centre.x - position.x * k, centre.y - position.y * k};
  }
};

}  // namespace puddle
