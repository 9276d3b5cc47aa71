/*
 * Keeps one list of the enabled cameras and answers from it which cameras draw, in what order, and
 * which is the main one. Enabling stamps a camera with a rising counter and disabling removes it;
 * the queries skip references that no longer resolve. Projections are built anew on each call, so
 * a moved owner or a resized screen shows at once.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"

namespace puddle {

namespace {
std::vector<Ref<Camera>>& EnabledCameras() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}
long long& EnableCounter() {
  static long long counter = 0;
  return counter;
}
}  // namespace

void Camera::OnEnable() {
  // Enabling again takes a new number, so a camera switched off and on draws after others of equal
  // depth.
  enableOrder_ = ++EnableCounter();
  EnabledCameras().push_back(Ref<Camera>(this));
}

void Camera::OnDisable() {
  ObjectId id = Id();
  std::erase_if(EnabledCameras(), [id](const Ref<Camera>& c) { return c.Id() == id || !c; });
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  for (const auto& ref : EnabledCameras())
    if (Camera* c = ref.Get()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->enableOrder_ < b->enableOrder_;
  });
  return out;
}

Camera* Camera::Main() {
  Camera* best = nullptr;
  for (const auto& ref : EnabledCameras()) {
    Camera* c = ref.Get();
    if (c && c->Owner().CompareTag("MainCamera") && (!best || c->enableOrder_ < best->enableOrder_)) best = c;
  }
  return best;
}

Rect Camera::PixelRect() const {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  // Edges are clamped, not the size: x = -0.25 with width 1 gives 0 to 0.75 of the screen.
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

OrthographicProjection Camera::Projection() const {
  OrthographicProjection p;
  p.position = Owner().Position();
  p.orthographicSize = orthographicSize;
  p.pixelRect = PixelRect();
  p.nearClipPlane = nearClipPlane;
  return p;
}

}  // namespace puddle
