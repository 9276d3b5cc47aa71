/*
 * Turns a pointer press into a bounce and an event carrying this drum's type. OnPointerDown goes
 * through TaikoClick, so a call from code and a finger have the same effect. TaikoCollection
 * listens to the event.
 */
#pragma once
// A drum: a pointer down plays its bounce and sends its type.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "games/game17/view/game/ITaiko.hpp"

namespace Quibblo::Game17::View::Game {

class Taiko : public puddle::Component, public ITaiko, public puddle::IPointerDownHandler {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game17.View.Game.Taiko";
  static void Bind(puddle::BinderOf<Taiko> auto& b) {
    b.Field("type", &Taiko::type);
    b.Field("TaikoClickedTimeline", &Taiko::TaikoClickedTimeline);
  }

  Model::TaikoType Type() const override { return type; }
  void TaikoClick() override;
  puddle::Observable<Model::TaikoType> OnClickedAsObservable() const override { return OnClickedSubject.AsObservable(); }
  void OnPointerDown(puddle::PointerEventData&) override { TaikoClick(); }

  // Set per drum in the scene; a drum whose type is not set there reports Center.
  Model::TaikoType type = Model::TaikoType::Center;
  // Optional: without it the drum does not bounce but still sends its type.
  puddle::Ref<puddle::PlayableDirector> TaikoClickedTimeline;

 protected:
  // Completes the stream so that subscribers see it end with the drum.
  void OnDestroy() override { OnClickedSubject.OnCompleted(); }

 private:
  puddle::Subject<Model::TaikoType> OnClickedSubject;
};

}  // namespace Quibblo::Game17::View::Game
