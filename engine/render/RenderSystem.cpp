/*
 * Turns the current scenes into a queue of drawing commands and has the software renderer draw it.
 * Drawing to a target, to the screen and to a screenshot all pass through Record, which overwrites
 * the one shared queue, so a reference to it shows the new frame after the next call.
 */
#include "engine/render/RenderSystem.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace puddle {

RenderSystem& RenderSystem::Instance() {
  static RenderSystem system;
  return system;
}

RenderSystem::RenderSystem() = default;

int RenderSystem::AddOverlayPass(int order, OverlayPass pass) {
  // Overlay passes and preparation steps draw from one counter, so an id is never used in both
  // lists.
  int id = nextId_++;
  overlays_.push_back({id, order, std::move(pass)});
  std::stable_sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
  return id;
}

void RenderSystem::RemoveOverlayPass(int id) {
  std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

int RenderSystem::AddPrepareStep(std::function<void()> step) {
  int id = nextId_++;
  prepare_.emplace_back(id, std::move(step));
  return id;
}

void RenderSystem::RemovePrepareStep(int id) {
  std::erase_if(prepare_, [id](const auto& p) { return p.first == id; });
}

namespace {

struct Collected {
  std::vector<const Renderable2D*> renderables;  // hierarchy order
  std::vector<const SpriteMask*> masks;
};

// Gathered once per frame and shared by the cameras. The pointers are borrowed from the scene
// objects, so they hold only while no component is destroyed. The result is empty when there is no
// current engine.
Collected CollectScene() {
  Collected out;
  if (!Engine::HasCurrent()) return out;
  Engine::Current().ForEachRoot([&](SceneObject& root) {
    root.VisitHierarchy(false, [&](const SceneObject& o) {
      for (const auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<const Renderable2D*>(c.get())) out.renderables.push_back(r);
        else if (auto* m = dynamic_cast<const SpriteMask*>(c.get())) out.masks.push_back(m);
      }
      return true;
    });
    return true;
  });
  return out;
}

// Flips y, since screen rectangles count up from the bottom and target rows down from the top.
// Edges are rounded, not sizes, so neighbours meet without a gap: in a target 100 high, a
// rectangle from y 0 to 50.5 takes rows 49 to 99, and one starting at 50.5 ends just above row 49.
IntRect ToTargetRect(const Rect& screenRect, int targetHeight) {
  int x0 = static_cast<int>(std::floor(screenRect.XMin() + 0.5f));
  int x1 = static_cast<int>(std::floor(screenRect.XMax() + 0.5f));
  int y0 = targetHeight - static_cast<int>(std::floor(screenRect.YMax() + 0.5f));
  int y1 = targetHeight - static_cast<int>(std::floor(screenRect.YMin() + 0.5f));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

const RenderQueue& RenderSystem::Record(int width, int height) {
  // Steps run before the scene is collected, so what they change is already in this frame.
  for (auto& [id, step] : prepare_) Engine::SafeCall("Render preparation", step);
  queue_.Reset();
  const IntRect all{0, 0, std::max(width, 0), std::max(height, 0)};
  const Matrix3x2 screenToTarget{1, 0, 0, -1, 0, static_cast<float>(all.height)};
  std::vector<Camera*> cameras = Camera::AllCameras();
  // With no camera nothing else clears the target, so it becomes opaque black under the overlays.
  if (cameras.empty()) queue_.Clear(0xff000000u, all);
  Collected scene = CollectScene();
  for (Camera* camera : cameras) {
    IntRect clip = IntRect::Intersect(ToTargetRect(camera->PixelRect(), all.height), all);
    if (clip.Empty()) continue;
    if (camera->clearFlags == CameraClearFlags::SolidColor)
      queue_.Clear(PremultipliedRgba(camera->backgroundColor.WithAlpha(1)), clip);
    RenderContext context{queue_, all.width, all.height, clip, screenToTarget * camera->Projection().WorldToScreenMatrix(),
                          camera};
    // Cleared for each camera, so that masks recorded for an earlier one with an overlapping view
    // do not count here. The masks must come before the renderables that test against them.
    queue_.ClearMask(clip);
    for (const SpriteMask* mask : scene.masks) mask->RecordMask(context);
    std::vector<const Renderable2D*> visible;
    for (const Renderable2D* r : scene.renderables)
      if (r->IsVisibleTo(*camera)) visible.push_back(r);
    std::stable_sort(visible.begin(), visible.end(), [](const Renderable2D* a, const Renderable2D* b) {
      int la = a->SortingLayerRank(), lb = b->SortingLayerRank();
      if (la != lb) return la < lb;
      return a->SortingOrder() < b->SortingOrder();
    });
    for (const Renderable2D* r : visible) r->Record(context);
  }
  // Overlays work in screen coordinates over the whole target and get a null camera, which a pass
  // must expect.
  RenderContext overlay{queue_, all.width, all.height, all, screenToTarget, nullptr};
  for (auto& o : overlays_) o.pass(overlay);
  return queue_;
}

FrameDamage RenderSystem::Render(Framebuffer& target) {
  Record(target.Width(), target.Height());
  return software_.Draw(queue_, target);
}

const Framebuffer& RenderSystem::RenderScreen() {
  int w = std::max(1, Screen::Width()), h = std::max(1, Screen::Height());
  // Resized only on a change of size: the kept picture is what lets Draw repaint just the parts
  // that changed.
  if (screen_.Width() != w || screen_.Height() != h) screen_.Resize(w, h);
  Render(screen_);
  return screen_;
}

void RenderSystem::Screenshot(const std::string& path) {
  // Drawn into a framebuffer of its own that goes with it: screenshots are far apart, so keeping
  // the screen (and its still layers) for the next one would hold two copies of it meanwhile.
  const int w = std::max(1, Screen::Width()), h = std::max(1, Screen::Height());
  Framebuffer shot(w, h);
  software_.DrawWhole(Record(w, h), shot);
  shot.WritePng(path);
}

}  // namespace puddle
