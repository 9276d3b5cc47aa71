#pragma once
// Small UI scenes built in code: an engine with a screen, a camera, an overlay canvas, images
// and a component that records the pointer events it hears.
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Raycasters.hpp"
#include "engine/ui/RectTransform.hpp"

namespace puddle::uitest {

// Writes "<event> <object>" lines for every pointer event it receives.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  explicit PointerRecorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnBeginDrag(PointerEventData&) override { Add("begindrag"); }
  void OnDrag(PointerEventData&) override { Add("drag"); }
  void OnEndDrag(PointerEventData&) override { Add("enddrag"); }

 private:
  void Add(const char* what) { log_->push_back(std::string(what) + " " + Owner().Name()); }
  std::vector<std::string>* log_;
};

class UiScene {
 public:
  // A 1000 × 2000 screen, a main camera showing 20 world units of height, an event system and an
  // overlay canvas with a graphic raycaster (canvas units are screen pixels).
  UiScene() {
    Input::Reset();
    Screen::SetSize(1000, 2000);
    engine_.CreateScene("UiTest");
    Ref<SceneObject> cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 10;
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvasObject = SceneObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
  }
  ~UiScene() { Input::Reset(); }

  Engine& engine() { return engine_; }
  void Frames(int n = 1) { engine_.StepFrames(n, 1.0f / 60.0f); }

  // A UI element of `size` centred at `centre` (pixels from the canvas centre).
  Ref<SceneObject> Element(const std::string& name, Vector2 centre, Vector2 size, Ref<SceneObject> parent = {},
                           bool withImage = true) {
    Ref<SceneObject> o = SceneObject::Create(name, parent ? parent : canvasObject);
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = centre;
    // Children of elements sit relative to their parent's centre too.
    if (withImage) o->AddComponent<Image>();
    Canvas::ForceUpdateCanvases();
    return o;
  }
  PointerRecorder& Record(Ref<SceneObject> o) { return *o->AddComponent<PointerRecorder>(&log); }

  // Screen pixel of a canvas point (canvas centre = screen centre).
  static Vector2 Screen(Vector2 canvasPoint) { return {500 + canvasPoint.x, 1000 + canvasPoint.y}; }

  std::string Hit(Vector2 canvasPoint) {
    PointerEventData data;
    data.position = Screen(canvasPoint);
    std::vector<RaycastResult> results;
    EventSystem::Current()->RaycastAll(data, results);
    return results.empty() ? "(nothing)" : results.front().gameObject->Name();
  }

  std::vector<std::string> log;
  Camera* camera = nullptr;
  Ref<SceneObject> canvasObject;
  Canvas* canvas = nullptr;

 private:
  Engine engine_;
};

}  // namespace puddle::uitest
