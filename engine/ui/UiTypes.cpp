/*
 * Connects the UI components to the rest of the engine. The Bind methods tie field names to
 * members, and RegisterUiTypes enters the component types under their string names. The remaining
 * functions answer questions about one object for automation: where its point or rectangle lies on
 * the screen, and why it cannot be seen. InstallUiAutomationHooks plugs these three into
 * AutomationHooks. The screen queries run the root canvas's layout before they measure a UI
 * element.
 */
#include "engine/ui/UiTypes.hpp"

#include <algorithm>

#include "engine/automation/AutomationHooks.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Raycasters.hpp"
#include "engine/ui/RectTransform.hpp"

namespace puddle {

void RectTransform::Bind(Binder<RectTransform>& b) {
  b.Field("anchorMin", &RectTransform::anchorMin);
  b.Field("anchorMax", &RectTransform::anchorMax);
  b.Field("anchoredPosition", &RectTransform::anchoredPosition);
  b.Field("sizeDelta", &RectTransform::sizeDelta);
  b.Field("pivot", &RectTransform::pivot);
}

void Canvas::Bind(Binder<Canvas>& b) {
  b.Field("renderMode", &Canvas::renderMode);
  b.Field("worldCamera", &Canvas::worldCamera);
  b.Field("planeDistance", &Canvas::planeDistance);
  b.Field("sortingLayerName", &Canvas::sortingLayerName);
  b.Field("sortingOrder", &Canvas::sortingOrder);
}

void CanvasScaler::Bind(Binder<CanvasScaler>& b) {
  b.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
  b.Field("scaleFactor", &CanvasScaler::scaleFactor);
  b.Field("referenceResolution", &CanvasScaler::referenceResolution);
  b.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
  b.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  b.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
  b.Method("Handle", &CanvasScaler::Handle);
}

void CanvasGroup::Bind(Binder<CanvasGroup>& b) {
  b.Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
  b.Field("interactable", &CanvasGroup::interactable);
  b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  b.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void Image::Bind(Binder<Image>& b) {
  // Adds color and raycastTarget, the fields shared by all graphics, through the binder of the
  // concrete type.
  Graphic::BindBase(b);
  b.Field("sprite", &Image::sprite);
  b.Field("type", &Image::type);
  b.Field("fillMethod", &Image::fillMethod);
  b.Field("fillOrigin", &Image::fillOrigin);
  // Bound through the setter, which clamps to 0..1, so 1.5 is stored as 1. Writing the public
  // field directly skips that clamp.
  b.Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
  b.Field("preserveAspect", &Image::preserveAspect);
  b.Field("fillCenter", &Image::fillCenter);
  b.Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);
  b.Method("SetNativeSize", &Image::SetNativeSize);
}

void Text::Bind(Binder<Text>& b) {
  Graphic::BindBase(b);
  b.Field("text", &Text::text);
  b.Field("font", &Text::font);
  b.Field("fontSize", &Text::fontSize);
  b.Field("alignment", &Text::alignment);
  b.Field("lineSpacing", &Text::lineSpacing);
  b.Field("wrap", &Text::wrap);
}

void Button::Bind(Binder<Button>& b) {
  b.Field("interactable", &Button::interactable);
  b.Field("targetGraphic", &Button::targetGraphic);
  b.Field("normalColor", &Button::normalColor);
  b.Field("pressedColor", &Button::pressedColor);
  b.Field("disabledColor", &Button::disabledColor);
  b.Method("Click", &Button::Click);
}

void Physics2DRaycaster::Bind(Binder<Physics2DRaycaster>& b) { b.Field("eventMask", &Physics2DRaycaster::eventMask); }

void EventSystem::Bind(Binder<EventSystem>& b) { b.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold); }

// Graphic has no entry of its own: it is abstract, so only its concrete types Image and Text are
// registered. The strings are the names the types are registered under, so renaming a class does
// not require changing them.
void RegisterUiTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  r.RegisterComponent<RectTransform>("puddle.RectTransform");
  r.RegisterComponent<Canvas>("puddle.Canvas");
  r.RegisterComponent<CanvasScaler>("puddle.CanvasScaler");
  r.RegisterComponent<CanvasGroup>("puddle.CanvasGroup");
  r.RegisterComponent<Image>("puddle.Image");
  r.RegisterComponent<Text>("puddle.Text");
  r.RegisterComponent<Button>("puddle.Button");
  r.RegisterComponent<GraphicRaycaster>("puddle.GraphicRaycaster");
  r.RegisterComponent<Physics2DRaycaster>("puddle.Physics2DRaycaster");
  r.RegisterComponent<EventSystem>("puddle.EventSystem");
}

namespace {
// Passes a point through only if it lies on the screen, edges included: on an 800 x 600 screen
// (800, 600) is kept and (801, 10) gives nullopt.
std::optional<Vector2> OnScreenPoint(Vector2 p) {
  if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(Screen::Width()) || p.y > static_cast<float>(Screen::Height()))
    return std::nullopt;
  return p;
}

// The nearest enabled canvas on the object or above it.
Canvas* EnclosingCanvas(SceneObject& object) {
  // The walk starts at the object itself, so a canvas object finds its own canvas first. Only the
  // component's Enabled state is tested here.
  for (SceneObject* o = &object; o; o = o->Parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->Enabled()) return c;
  return nullptr;
}

}  // namespace

// Gives the screen position of the object, or nullopt if it is gone, cannot be mapped or falls off
// the screen. A UI element under a canvas is measured at the centre of its rectangle, anything
// else at its position as the main camera sees it.
std::optional<Vector2> ScreenPointOf(const Ref<SceneObject>& ref) {
  SceneObject* object = ref.Get();
  if (object == nullptr) return std::nullopt;
  if (auto* rt = object->GetComponent<RectTransform>()) {
    Canvas* canvas = EnclosingCanvas(*object);
    if (canvas != nullptr) {
      Canvas* root = canvas->RootCanvas();
      // The centre comes from the stored rectangle and the object's matrix, so layout has to run
      // before it is read.
      root->UpdateLayout();
      if (root->DrawsAsOverlay() || root->EventCamera() != nullptr) return OnScreenPoint(root->WorldToScreen(rt->WorldCenter()));
      // A root canvas that is neither an overlay nor has a camera offers no mapping to the screen;
      // the main camera is not used in its place.
      return std::nullopt;
    }
  }
  // Elements with a RectTransform but no enabled canvas above them also arrive here.
  Camera* cam = Camera::Main();
  if (cam == nullptr) return std::nullopt;
  Vector3 s = cam->WorldToScreenPoint(object->Position());
  return OnScreenPoint({s.x, s.y});
}

// Gives the screen rectangle around a UI element or a sprite. Unlike ScreenPointOf it does not
// check against the screen's bounds, so the result may lie partly or wholly outside, and a
// RectTransform without an enabled canvas yields nullopt instead of falling back to the main
// camera.
std::optional<Rect> ScreenRectOf(const Ref<SceneObject>& ref) {
  SceneObject* object = ref.Get();
  if (object == nullptr) return std::nullopt;
  Vector2 points[4];
  if (auto* rt = object->GetComponent<RectTransform>()) {
    Canvas* canvas = EnclosingCanvas(*object);
    if (canvas == nullptr) return std::nullopt;
    Canvas* root = canvas->RootCanvas();
    root->UpdateLayout();
    if (!root->DrawsAsOverlay() && root->EventCamera() == nullptr) return std::nullopt;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    for (int i = 0; i < 4; ++i) points[i] = root->WorldToScreen(corners[i]);
  } else if (auto* sprite = object->GetComponent<SpriteRenderer>(); sprite && sprite->Sprite()) {
    Camera* cam = Camera::Main();
    if (cam == nullptr) return std::nullopt;
    Rect b = sprite->WorldBounds();
    const Vector3 corners[4] = {
        {b.XMin(), b.YMin(), 0}, {b.XMin(), b.YMax(), 0}, {b.XMax(), b.YMax(), 0}, {b.XMax(), b.YMin(), 0}};
    for (int i = 0; i < 4; ++i) {
      Vector3 p = cam->WorldToScreenPoint(corners[i]);
      points[i] = {p.x, p.y};
    }
  } else {
    return std::nullopt;
  }
  // Rotation can tilt the four corners, so the upright box around them is taken: (10, 10), (0,
  // 20), (10, 30) and (20, 20) give x 0, y 10, width 20, height 20.
  float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
  for (const Vector2& p : points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

namespace {

// Alpha of what the object itself draws: -1 when it draws nothing of its own.
float OwnDrawnAlpha(const SceneObject& object) {
  // Starting at -1 keeps "draws nothing" apart from "draws with alpha 0", which HiddenReason
  // reports differently. With several drawing components the most opaque one counts: 0 and 0.5
  // give 0.5.
  float best = -1;
  for (const Graphic* g : object.GetComponents<Graphic>()) {
    if (!g->Enabled()) continue;
    // An empty string draws no glyphs, so such a Text counts as absent rather than as transparent.
    if (const auto* text = dynamic_cast<const Text*>(g); text && text->text.empty()) continue;
    best = std::max(best, g->DrawnColor().a);
  }
  for (const SpriteRenderer* r : object.GetComponents<SpriteRenderer>()) {
    if (r->Enabled() && r->Sprite()) best = std::max(best, r->Color().a);
  }
  return best;
}

// Whether anything active under the object (itself excluded) is drawn with some alpha, canvas
// groups on the way down included.
bool DrawsBelow(const SceneObject& object) {
  // An inactive child, or one with an enabled group at alpha 0, rules out its whole subtree. The
  // search ends at the first descendant with alpha above 0.
  for (const auto& child : object.Children()) {
    if (!child->ActiveSelf()) continue;
    bool hiddenByGroup = false;
    for (const CanvasGroup* g : child->GetComponents<CanvasGroup>())
      if (g->Enabled() && g->alpha <= 0) hiddenByGroup = true;
    if (hiddenByGroup) continue;
    if (OwnDrawnAlpha(*child) > 0 || DrawsBelow(*child)) return true;
  }
  return false;
}

}  // namespace

// Runs through the causes in order and reports the first that applies. The activity test comes
// early, so the later checks deal only with an object that is active in the hierarchy.
std::string HiddenReason(const Ref<SceneObject>& ref) {
  SceneObject* object = ref.Get();
  if (object == nullptr) return "it is gone";
  if (!object->ActiveInHierarchy()) return "it is inactive";
  // Every group on the way up multiplies the drawing, up to one that ignores its parents.
  for (const SceneObject* o = object; o; o = o->Parent()) {
    // The flag ends the climb only after all groups on this object were looked at, so a group that
    // ignores its parents can still hide the object by its own alpha.
    bool stop = false;
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      if (g->alpha <= 0) return "the canvas group on " + o->Path() + " has alpha 0";
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  if (object->GetComponent<RectTransform>() && !EnclosingCanvas(*object)) return "it is under no enabled canvas";
  // The children are consulted only if the object draws nothing itself (-1), as with a bare
  // container whose visible parts all sit below it.
  const float own = OwnDrawnAlpha(*object);
  if (own == 0) return "its colour has alpha 0";
  if (own < 0 && !DrawsBelow(*object)) return "nothing of it is drawn";
  return "";
}

// The lambdas adapt the hooks' plain SceneObject reference to the Ref that the functions above
// take. Calling this again assigns equivalent functions anew.
void InstallUiAutomationHooks() {
  AutomationHooks::ScreenPointOf() = [](SceneObject& object) { return ScreenPointOf(Ref<SceneObject>(&object)); };
  AutomationHooks::ScreenRectOf() = [](SceneObject& object) { return ScreenRectOf(Ref<SceneObject>(&object)); };
  AutomationHooks::HiddenReason() = [](SceneObject& object) { return HiddenReason(Ref<SceneObject>(&object)); };
}

}  // namespace puddle
