/*
 * Keeps a registry of enabled canvases, fits the root ones to the screen or their camera, and
 * records their graphics. The first canvas to wake adds two steps to the render system: one lays
 * out the root canvases before drawing, the other draws the overlay ones in sorting order. The
 * remaining roots answer cameras through IsVisibleTo and Record. Both ways end in RecordTree,
 * which walks down from the canvas's object, so a nested canvas is drawn as part of its root and
 * must not be drawn by itself.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SortingLayers.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace puddle {

namespace {

// Entries can go empty, so readers go through Get and test the result.
std::vector<Ref<Canvas>>& CanvasRegistry() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}

// The canvases' share of every frame: layout before drawing, overlays after the cameras.
void EnsureUiPasses() {
  // The flag is shared by all canvases; without it every Awake would add the steps again and the
  // overlays would be drawn several times a frame.
  static bool added = false;
  if (added) return;
  added = true;
  RenderSystem& rs = RenderSystem::Instance();
  rs.AddPrepareStep([] { Canvas::ForceUpdateCanvases(); });
  rs.AddOverlayPass(0, [](RenderContext& context) {
    std::vector<Canvas*> overlays;
    for (Canvas* c : Canvas::AllCanvases())
      if (c->IsRootCanvas() && c->DrawsAsOverlay()) overlays.push_back(c);
    // Ascending order puts higher values on top, since they are drawn later. Being stable, orders
    // 0, 5, 0 become first 0, second 0, 5, and ties keep the order of enabling.
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // An overlay's world units are screen pixels, so the screen mapping stands in for a camera's.
    for (Canvas* c : overlays) c->RecordWith(context, context.ScreenToTarget());
  });
}

// Layout runs every frame, so the setters are called only on a real difference. The position is
// the world one, while scale and rotation are local.
void SetIfChanged(SceneObject& o, Vector3 position, Vector3 scale) {
  if (o.Position() != position) o.SetPosition(position);
  if (o.LocalScale() != scale) o.SetLocalScale(scale);
  if (o.LocalEulerAngles() != Vector3{}) o.SetLocalEulerAngles({});
}

// Records an object's own graphics before its children, so children cover their parent and later
// siblings cover earlier ones. An inactive object cuts off its whole subtree.
void RecordTree(const SceneObject& object, float parentAlpha, RenderContext& context, const Matrix3x2& worldToTarget) {
  if (!object.ActiveInHierarchy()) return;
  float alpha = parentAlpha;
  std::vector<CanvasGroup*> groups = object.GetComponents<CanvasGroup>();
  // The reset needs its own pass before the multiplication, or the result would depend on
  // component order. With a parent alpha of 0.5 and an ignoring group of 0.8, the object gets 0.8,
  // not 0.4.
  for (CanvasGroup* g : groups)
    if (g->Enabled() && g->ignoreParentGroups) alpha = 1;
  for (CanvasGroup* g : groups)
    if (g->Enabled()) alpha *= g->alpha;
  if (alpha <= 0) return;  // nothing below can show
  Matrix3x2 toTarget;
  bool haveMatrix = false;
  for (const auto& c : object.Components()) {
    auto* g = dynamic_cast<const Graphic*>(c.get());
    if (g == nullptr || !g->IsActiveAndEnabled()) continue;
    if (!haveMatrix) {
      toTarget = worldToTarget * object.LocalToWorldMatrix();
      haveMatrix = true;
    }
    g->RecordGraphic(context, toTarget, alpha);
  }
  for (const auto& child : object.Children()) RecordTree(*child, alpha, context, worldToTarget);
}

}  // namespace

void Canvas::Awake() {
  if (Owner().GetComponent<RectTransform>() == nullptr) Owner().AddComponent<RectTransform>();
  EnsureUiPasses();
}

void Canvas::OnEnable() { CanvasRegistry().push_back(Ref<Canvas>(this)); }

void Canvas::OnDisable() {
  // The sweep also drops entries whose canvas is gone.
  ObjectId id = Id();
  std::erase_if(CanvasRegistry(), [id](const Ref<Canvas>& c) { return c.Id() == id || !c; });
}

// Returns a copy, so canvases may be enabled or disabled while a caller loops over it.
std::vector<Canvas*> Canvas::AllCanvases() {
  std::vector<Canvas*> out;
  for (const auto& r : CanvasRegistry())
    if (Canvas* c = r.Get()) out.push_back(c);
  return out;
}

int Canvas::SortingLayerRank() const { return SortingLayers::Rank(sortingLayerName); }

// UpdateLayout divides by this factor, so zero, negative values and NaN all turn into 1.
void Canvas::SetScaleFactor(float factor) { scaleFactor_ = factor > 0 ? factor : 1; }

bool Canvas::IsRootCanvas() const {
  for (const SceneObject* o = Owner().Parent(); o; o = o->Parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->Enabled()) return false;
  return true;
}

// Each enabled canvas met on the way up replaces the last, which leaves the outermost.
Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (const SceneObject* o = Owner().Parent(); o; o = o->Parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->Enabled()) root = c;
  return root;
}

bool Canvas::DrawsAsOverlay() const {
  return renderMode == puddle::RenderMode::ScreenSpaceOverlay ||
         (renderMode == puddle::RenderMode::ScreenSpaceCamera && !worldCamera);
}

// Only world space falls back to the main camera, and the result can still be null there.
Camera* Canvas::EventCamera() const {
  if (DrawsAsOverlay()) return nullptr;
  if (renderMode == puddle::RenderMode::ScreenSpaceCamera) return worldCamera.Get();
  Camera* c = worldCamera.Get();
  return c ? c : Camera::Main();
}

// Only a root canvas in a screen-space mode is sized and placed here. Nested and world-space
// canvases keep their own rectangle and just lay out what is below them.
void Canvas::UpdateLayout() {
  RectTransform* rt = Owner().GetComponent<RectTransform>();
  if (rt == nullptr) return;
  if (IsRootCanvas() && renderMode != puddle::RenderMode::WorldSpace) {
    const float s = scaleFactor_;
    rt->pivot = {0.5f, 0.5f};
    if (Camera* cam = DrawsAsOverlay() ? nullptr : worldCamera.Get()) {
      Rect pixels = cam->PixelRect();
      Vector2 size{pixels.width / s, pixels.height / s};
      rt->SetDrivenRect({-size.x * 0.5f, -size.y * 0.5f, size.x, size.y});
      OrthographicProjection p = cam->Projection();
      // With a scale factor of 2 and 0.01 world units per pixel, k is 0.02: a 1920 pixel view is
      // 960 canvas units wide and spans 19.2 world units, exactly the view.
      float k = s * p.UnitsPerPixel();  // world units per canvas unit
      Vector3 centre = cam->ScreenToWorldPoint({pixels.Center().x, pixels.Center().y, planeDistance});
      SetIfChanged(Owner(), centre, {k, k, 1});
    } else {
      float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
      Vector2 size{w / s, h / s};
      rt->SetDrivenRect({-size.x * 0.5f, -size.y * 0.5f, size.x, size.y});
      // On a 1920x1080 screen with factor 2 the rectangle starts at (-480, -270); scaled by 2 and
      // moved by (960, 540), that corner lands on pixel (0, 0).
      SetIfChanged(Owner(), {w * 0.5f, h * 0.5f, 0}, {s, s, 1});
    }
  }
  rt->LayoutHierarchy();
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : AllCanvases()) {
    if (!c->IsRootCanvas()) continue;
    CanvasScaler* scaler = c->Owner().GetComponent<CanvasScaler>();
    // Handle ends in UpdateLayout itself, after setting the factor, so calling both would lay the
    // tree out twice.
    if (scaler && scaler->Enabled()) scaler->Handle();
    else c->UpdateLayout();
  }
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
  if (DrawsAsOverlay()) return {screen.x, screen.y, Owner().Position().z};
  Camera* cam = EventCamera();
  if (cam == nullptr) return {screen.x, screen.y, Owner().Position().z};
  // The depth is taken along z only, from the camera to the canvas's plane.
  float depth = Owner().Position().z - cam->Owner().Position().z;
  return cam->ScreenToWorldPoint({screen.x, screen.y, depth});
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
  if (DrawsAsOverlay()) return {world.x, world.y};
  Camera* cam = EventCamera();
  if (cam == nullptr) return {world.x, world.y};
  Vector3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

std::vector<Graphic*> Canvas::GraphicsInOrder() const {
  std::vector<Graphic*> out;
  Owner().VisitHierarchy(false, [&](const SceneObject& o) {
    for (Graphic* g : o.GetComponents<Graphic>())
      if (g->IsActiveAndEnabled()) out.push_back(g);
    return true;
  });
  return out;
}

bool Canvas::IsVisibleTo(const Camera& camera) const {
  // Nested canvases come with their root and overlays have their own pass; accepting either here
  // would draw them twice.
  if (!IsRootCanvas() || DrawsAsOverlay()) return false;
  if (renderMode == puddle::RenderMode::ScreenSpaceCamera) return worldCamera.Get() == &camera;
  int layer = Owner().Layer();
  // A layer outside 0 to 31 has no bit in the mask and could not be shifted validly, so it counts
  // as visible.
  return layer < 0 || layer > 31 || (camera.cullingMask & (1u << layer)) != 0;
}

void Canvas::Record(RenderContext& context) const { RecordWith(context, context.worldToTarget); }

void Canvas::RecordWith(RenderContext& context, const Matrix3x2& worldToTarget) const {
  RecordTree(Owner(), 1.0f, context, worldToTarget);
}

}  // namespace puddle
