/*
 * Reads a key and a button reference from a document, then turns that key into a pointer down on
 * the button. Each update checks the key; when it comes up, the button's position is converted to
 * a screen point, a raycast is made there, and the front hit decides whether the event is sent. A
 * missing button, event system, canvas, needed camera or hit ends the attempt quietly with false.
 */
#include "trellin/Vandrel/KeyboardEventBinder.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Exception.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"

namespace puddle {
// Keys are written by their names in documents ("escape", "space", "a").
template <>
struct FieldCodec<Key> {
  static void Read(const Json& j, Key& out, ReadContext& ctx) {
    if (!j.is_string()) {
      ctx.Error("a key name is expected (\"escape\", \"space\", ...)");
      return;
    }
    Key key = KeyFromName(j.get<std::string>());
    // The output is assigned only for a known name, so a failed read reports an error and leaves
    // the caller's value as it was.
    if (key == Key::Unknown) ctx.Error("unknown key name '" + j.get<std::string>() + "'");
    else out = key;
  }
  static Json Write(const Key& key, WriteContext&) { return std::string(KeyName(key)); }
};
}  // namespace puddle

namespace Vandrel::Trellin {

void KeyboardEventBinder::Bind(puddle::Binder<KeyboardEventBinder>& b) {
  b.Field("basicButton", &KeyboardEventBinder::basicButton);
  b.Field("keyCode", &KeyboardEventBinder::keyCode);
}

void KeyboardEventBinder::Awake() {
  // The binder sits beside its button; a layout may leave the reference out.
  if (!basicButton) basicButton = Owner().GetComponent<Quibblo::Trellin::UI::BasicButton>();
}

void KeyboardEventBinder::Update() {
  if (puddle::Input::GetKeyUp(keyCode)) PressIfUncovered();
}

std::optional<puddle::Vector2> KeyboardEventBinder::ButtonScreenPoint() const {
  auto* button = basicButton.Get();
  if (!button) return std::nullopt;
  auto* canvas = button->Owner().GetComponentInParent<puddle::Canvas>();
  if (!canvas) return std::nullopt;
  puddle::Vector3 position = button->Owner().Position();
  switch (canvas->RenderMode()) {
    case puddle::RenderMode::WorldSpace: {
      auto* camera = puddle::Camera::Main();
      if (!camera) return std::nullopt;
      auto p = camera->WorldToScreenPoint(position);
      return puddle::Vector2{p.x, p.y};
    }
    case puddle::RenderMode::ScreenSpaceCamera:
      // With a camera assigned to the canvas the point is projected through that camera, not the
      // main one as in world space.
      if (auto* camera = canvas->WorldCamera()) {
        auto p = camera->WorldToScreenPoint(position);
        return puddle::Vector2{p.x, p.y};
      }
      [[fallthrough]];  // a camera canvas without a camera draws as an overlay
    case puddle::RenderMode::ScreenSpaceOverlay: return canvas->WorldToScreen(position);
  }
  // Reached only by a mode that matches no case, since every case above returns or falls through
  // to one that does.
  throw puddle::ArgumentOutOfRangeException("renderMode");
}

bool KeyboardEventBinder::PressIfUncovered() {
  auto* button = basicButton.Get();
  auto* events = puddle::EventSystem::Current();
  if (!button || !events) return false;
  auto point = ButtonScreenPoint();
  if (!point) return false;
  // A button off the screen is not visible, whatever its rectangle says.
  if (point->x < 0 || point->y < 0 || point->x > static_cast<float>(puddle::Screen::Width()) ||
      point->y > static_cast<float>(puddle::Screen::Height())) {
    // The edges themselves count as on screen: at a width of 1080, x = 1080 passes and x = 1080.5
    // is rejected.
    return false;
  }

  puddle::PointerEventData data;
  data.button = puddle::PointerButton::Left;
  data.position = *point;
  data.pressPosition = *point;
  std::vector<puddle::RaycastResult> hits;
  events->RaycastAll(data, hits);
  // Only the front hit matters; a button further back in the list counts as covered.
  if (hits.empty() || !hits.front().gameObject) return false;

  const puddle::RaycastResult& top = hits.front();
  // The hit object may differ from the button's own object, so the comparison uses the handler
  // found from it. Another object's handler, or none, stops the press.
  puddle::SceneObject* handler = puddle::ExecuteEvents::GetEventHandler<puddle::IPointerDownHandler>(top.gameObject.Get());
  if (handler != &button->Owner()) return false;
  // The press fields are filled before dispatch because the handler receives this same data;
  // pointerPress holds the handler, rawPointerPress the object actually hit.
  data.pointerCurrentRaycast = top;
  data.pointerPressRaycast = top;
  data.pointerPress = puddle::Ref<puddle::SceneObject>(handler);
  data.rawPointerPress = top.gameObject;
  puddle::ExecuteEvents::Execute<puddle::IPointerDownHandler>(data.pointerPress,
                                                              [&](puddle::IPointerDownHandler& h) { h.OnPointerDown(data); });
  return true;
}

}  // namespace Vandrel::Trellin
