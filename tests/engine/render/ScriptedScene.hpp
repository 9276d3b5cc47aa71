/*
 * Builds a scene and changes it by a script that depends only on the frame number, so two runs
 * stepped through the same frames show the same things. The constructor builds the first scene;
 * the caller then passes Step the frame numbers in rising order. Step moves the engine first and
 * applies the script afterwards, finding objects by name, so Build and Step must agree on names
 * and paths. Frames in which some objects change alternate with frames in which they rest.
 */
#pragma once
// A scene with what the game draws, scripted frame by frame: a background, turning and fading
// sprites, a moving mask with sprites inside and outside it, a particle fountain, a texture written
// by code, UI text that changes, a sliding panel and a filling gauge on an overlay canvas, and at
// frame 150 another scene. Tests draw its frames in two ways and compare them.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace puddle::testing {

class ScriptedScene {
 public:
  static constexpr int kWidth = 180, kHeight = 288;
  static constexpr int kFrames = 240;

  explicit ScriptedScene(Engine& engine) : engine_(engine) {
    Screen::SetSize(kWidth, kHeight);
    engine_.CreateScene("RedrawA");
    Build(0);
  }
  ~ScriptedScene() { RuntimeAssets::Clear(); }

  // Steps the engine by one 60 Hz frame and makes what the script says for `frame` happen.
  void Step(int frame) {
    engine_.Step(1.0f / 60.0f);
    if (frame == 150) {
      // A scene change: everything goes, another scene comes.
      Scene& next = engine_.CreateScene("RedrawB");
      engine_.UnloadScene(engine_.FindScene("RedrawA"));
      engine_.SetActiveScene(&next);
      Build(1);
    }
    // Turns by 12 degrees every third frame and rests in between; frame 30 gives 120 degrees.
    if (auto s = engine_.FindObject("Slime1"); s && frame % 3 == 0) s->SetLocalEulerAngles({0, 0, frame * 4.0f});
    // Alpha is 0.5 at frame 30 and about 0.02 at frame 59, where it stays. The Slime2 of the
    // second scene comes after frame 60 and keeps its full alpha.
    if (auto s = engine_.FindObject("Slime2"); s && frame < 60) s->GetComponent<SpriteRenderer>()->color.a = 1 - frame / 60.0f;
    // Swings between -1.5 and 1.5 at the height of the Inside and Outside sprites, so the mask
    // passes over both.
    if (auto t = engine_.FindObject("Torch"); t && frame % 2 == 0) t->SetPosition({std::sin(frame * 0.1f) * 1.5f, 1.5f, 0});
    if (auto l = engine_.FindObject("Canvas/Label"); l && frame % 40 == 0)
      l->GetComponent<Text>()->SetText("すらいむ " + std::to_string(frame / 40));
    // Slides by 7 a frame, from -200 at frame 80 to 3 at frame 109, and stops there. The panel of
    // the second scene stays at -200.
    if (auto p = engine_.FindObject("Canvas/Panel"); p && frame >= 80 && frame < 110)
      p->GetComponent<RectTransform>()->anchoredPosition = {-200 + (frame - 80) * 7.0f, 0};
    // Half full at frame 75 and full at frame 150; the clamp holds it at 1 for the later frames.
    if (auto g = engine_.FindObject("Canvas/Gauge"); g && frame % 5 == 0)
      g->GetComponent<Image>()->fillAmount = Mathf::Clamp01(frame / 150.0f);
    if (frame == 120) {  // a texture written by code under a sprite that stays where it is
      // Four pixels at 2 per unit make a sprite of 2 × 2 units. The object goes with the first
      // scene at frame 150, while the texture is held by this class and is written to until the
      // end.
      Ref<SceneObject> o = SceneObject::Create("Painted");
      o->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(painted_, {0, 0, 4, 4}, {0.5f, 0.5f}, 2);
    }
    if (frame >= 120 && frame % 4 == 0) {
      painted_->SetPixel(frame % 4, (frame / 4) % 4, Color(1, 0, 0.5f, 1));
      painted_->Apply();
    }
    // Slime0, the fountain and Slime3 are looked up without a check: these frames come before the
    // scene change, when the objects from Build(0) still exist.
    if (frame == 130) engine_.FindObject("Slime0")->SetPosition({-2, -0.5f, 0});  // one of the kept layers moves
    if (frame == 60) engine_.FindObject("Fountain")->GetComponent<ParticleSystem>()->Stop(true);
    if (frame == 140) engine_.FindObject("Slime3")->SetActive(false);
  }

 private:
  // The pixels per unit equal the size, so the sprite is one unit across at any resolution. With
  // size 6 the first 6 of 36 pixels get alpha 0.5, whatever alpha c has.
  static Ref<Sprite> Square(Color c, int size) {
    Ref<Texture> t = Texture::Create(size, size);
    std::vector<Color> pixels(static_cast<size_t>(size) * size, c);
    for (int i = 0; i < size; ++i) pixels[static_cast<size_t>(i)] = Color(c.r, c.g, c.b, 0.5f);  // a soft top row
    t->SetPixels(pixels);
    t->Apply();
    return Sprite::Create(t, {0, 0, size, size}, {0.5f, 0.5f}, static_cast<float>(size));
  }

  // The variant alters only the slimes' texture size (6 or 7 pixels) and the fountain's seed (3 or
  // 4); the layout is the same in both scenes.
  void Build(int variant) {
    Ref<SceneObject> cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetPosition({0, 0, -10});
    Camera* camera = cam->AddComponent<Camera>();
    // Ten units on 288 pixels are 28.8 pixels per unit, so the view is 6.25 units wide.
    camera->orthographicSize = 5;
    Ref<Texture> sky = Texture::Create(9, 16);
    std::vector<Color> gradient;
    // Filled row by row, 9 pixels each: red rises from 0.3 to 0.9 over the rows and blue falls
    // from 0.9 to 0.5 across.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 9; ++x) gradient.push_back(Color(0.3f + y * 0.04f, 0.6f, 0.9f - x * 0.05f, 1));
    sky->SetPixels(gradient);
    sky->Apply();
    Ref<SceneObject> bg = SceneObject::Create("Background");
    // 9 / 1.4 by 16 / 1.4 is about 6.4 × 11.4 units, a little more than the view of 6.25 × 10, so
    // no edge shows.
    bg->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(sky, {0, 0, 9, 16}, {0.5f, 0.5f}, 1.4f);
    bg->GetComponent<SpriteRenderer>()->sortingOrder = -10;
    for (int i = 0; i < 4; ++i) {
      Ref<SceneObject> o = SceneObject::Create("Slime" + std::to_string(i));
      o->SetPosition({-2.0f + i * 1.3f, -1.0f + i * 0.4f, 0});
      auto* r = o->AddComponent<SpriteRenderer>();
      r->sprite = Square(Color(0.2f * i, 1 - 0.2f * i, 0.5f, 1), 6 + variant);
      r->sortingOrder = i % 2;
    }
    Ref<SceneObject> mask = SceneObject::Create("Torch");
    mask->AddComponent<SpriteMask>()->sprite = Square(Color::White(), 5);
    mask->SetLocalScale({2, 2, 1});
    for (int i = 0; i < 2; ++i) {
      Ref<SceneObject> o = SceneObject::Create(i ? "Outside" : "Inside");
      // Inside stands at x = 0.5 and Outside at -0.5. At 1.5 units wide they overlap between -0.25
      // and 0.25.
      o->SetPosition({0.5f - i, 1.5f, 0});
      o->SetLocalScale({1.5f, 1.5f, 1});
      auto* r = o->AddComponent<SpriteRenderer>();
      r->sprite = Square(Color(1, 0.5f * i, 0, 1), 4);
      r->maskInteraction = i ? SpriteMaskInteraction::VisibleOutsideMask : SpriteMaskInteraction::VisibleInsideMask;
      r->sortingOrder = 5;
    }
    Ref<SceneObject> fountain = SceneObject::Create("Fountain");
    fountain->SetPosition({0, -3, 0});
    auto* p = fountain->AddComponent<ParticleSystem>();
    p->main.startLifetime = 1.2f;
    p->main.startSpeed = 2;
    p->main.gravityModifier = 0.3f;
    p->emission.rateOverTime = 20;
    // A fixed seed makes the particles the same in each run, whatever the shared random stream has
    // given out before.
    p->randomSeed = 3 + static_cast<uint32_t>(variant);
    p->main.startSize = 0.3f;

    Ref<SceneObject> canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    // Parents each element to the canvas, which is why Step finds them as "Canvas/Label" and so
    // on.
    auto element = [&](const std::string& name, Vector2 centre, Vector2 size) {
      Ref<SceneObject> o = SceneObject::Create(name, canvasObject);
      auto* rt = o->AddComponent<RectTransform>();
      rt->sizeDelta = size;
      rt->anchoredPosition = centre;
      return o;
    };
    Ref<SceneObject> label = element("Label", {0, 110}, {170, 40});
    auto* text = label->AddComponent<Text>();
    text->fontSize = 18;
    text->alignment = TextAnchor::MiddleCenter;
    text->SetText("すらいむ 0");
    Ref<SceneObject> panel = element("Panel", {-200, 0}, {150, 100});
    panel->AddComponent<Image>()->color = Color(1, 1, 1, 0.8f);
    Ref<SceneObject> gauge = element("Gauge", {0, -120}, {120, 12});
    auto* fill = gauge->AddComponent<Image>();
    fill->sprite = Square(Color(0, 0.8f, 0.2f, 1), 4);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
  }

  // Not owned: the engine must outlive this object.
  Engine& engine_;
  Ref<Texture> painted_ = Texture::Create(4, 4);
};

}  // namespace puddle::testing
