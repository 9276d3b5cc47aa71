#pragma once
// One slime to colour, made from a template per kind. A pointer down puts a blob of paint where
// the finger is (the camera's world point) and, if painting is on, emits a click. Reset makes it
// white with its kind's paint colour; ResetPaintPos lays out the points of its body that the child
// has to cover; Complete gives it its full colour and plays its finishing animation.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/game16/view/game/ISlime.hpp"
#include "games/game16/view/game/PaintControl.hpp"

namespace Quibblo::Game16::View::Game {

class Slime : public puddle::Component, public puddle::IPointerDownHandler, public ISlime {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game16.View.Game.Slime";
  static void Bind(puddle::BinderOf<Slime> auto& b) {
    b.Field("paintControll", &Slime::paintControll);
    b.Field("type", &Slime::type);
    b.Field("body", &Slime::body);
    b.Field("FizzetObjects", &Slime::FizzetObjects);
    b.Field("FizzetObjectsLight", &Slime::FizzetObjectsLight);
    b.Field("FizzetEyeLineObjects", &Slime::FizzetEyeLineObjects);
    b.Field("slimeColorRenderer", &Slime::slimeColorRenderer);
    b.Field("CompleteAnimation", &Slime::CompleteAnimation);
  }

  void OnPointerDown(puddle::PointerEventData& eventData) override;
  puddle::Observable<puddle::Unit> OnSlimeClickAsObservable() override { return clickedSubject.AsObservable(); }
  Model::SlimeType GetSlimeType() const override { return type; }
  void SetPaintEnable(bool enable) override;
  bool IsComplete() const override;
  void Reset(Model::SlimeType slimeType) override;
  void ResetPaintPos() override;
  void Complete() override;
  // Paints at a world point as a tap there would.
  void PaintAt(puddle::Vector2 worldPos);

  puddle::Ref<PaintControl> paintControll;
  Model::SlimeType type = Model::SlimeType::LightBlue;
  puddle::Ref<puddle::SpriteRenderer> body;
  std::vector<puddle::Ref<puddle::SpriteRenderer>> FizzetObjects;
  std::vector<puddle::Ref<puddle::SpriteRenderer>> FizzetObjectsLight;
  std::vector<puddle::Ref<puddle::SpriteRenderer>> FizzetEyeLineObjects;
  puddle::Ref<Common::Slime::SlimeColorRenderer> slimeColorRenderer;
  puddle::Ref<puddle::PlayableDirector> CompleteAnimation;

 protected:
  void OnDestroy() override { clickedSubject.OnCompleted(); }

 private:
  puddle::Subject<puddle::Unit> clickedSubject;
};

// The points a slime of `type` must have painted, relative to its body's position: rows 0.5 units
// apart, each row's points 0.5 units apart and mirrored about the middle.
std::vector<puddle::Vector2> TargetPointsOf(Model::SlimeType type);

}  // namespace Quibblo::Game16::View::Game
