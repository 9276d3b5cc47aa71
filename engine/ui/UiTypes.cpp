#include "engine/ui/UiTypes.hpp"

#include "engine/automation/AutomationHooks.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Input.hpp"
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
  Graphic::BindBase(b);
  b.Field("sprite", &Image::sprite);
  b.Field("type", &Image::type);
  b.Field("fillMethod", &Image::fillMethod);
  b.Field("fillOrigin", &Image::fillOrigin);
  b.Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
  b.Field("preserveAspect", &Image::preserveAspect);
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
std::optional<Vector2> OnScreenPoint(Vector2 p) {
  if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(Screen::Width()) || p.y > static_cast<float>(Screen::Height()))
    return std::nullopt;
  return p;
}
}  // namespace

std::optional<Vector2> ScreenPointOf(const Ref<SceneObject>& ref) {
  SceneObject* object = ref.Get();
  if (object == nullptr) return std::nullopt;
  if (auto* rt = object->GetComponent<RectTransform>()) {
    Canvas* canvas = nullptr;
    for (SceneObject* o = object; o && !canvas; o = o->Parent())
      for (Canvas* c : o->GetComponents<Canvas>())
        if (c->Enabled()) canvas = c;
    if (canvas != nullptr) {
      Canvas* root = canvas->RootCanvas();
      root->UpdateLayout();
      if (root->DrawsAsOverlay() || root->EventCamera() != nullptr) return OnScreenPoint(root->WorldToScreen(rt->WorldCenter()));
      return std::nullopt;
    }
  }
  Camera* cam = Camera::Main();
  if (cam == nullptr) return std::nullopt;
  Vector3 s = cam->WorldToScreenPoint(object->Position());
  return OnScreenPoint({s.x, s.y});
}

void InstallUiAutomationHooks() {
  AutomationHooks::ScreenPointOf() = [](SceneObject& object) { return ScreenPointOf(Ref<SceneObject>(&object)); };
}

}  // namespace puddle
