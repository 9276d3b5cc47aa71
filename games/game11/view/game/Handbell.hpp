#pragma once
// A handbell: a pointer down plays its press movement and sends its pitch; the finger lifted or slid
// off plays the release movement, whose end brings back the idle movement. Each movement is a
// timeline player on its own object; only the object of the playing one is active.
//
// A bell answers the finger that pressed it: another finger lifted or sliding off it does not
// release it, so two hands can hold different bells (and one finger can cross a held bell).
#include <optional>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "games/game11/view/game/IHandbell.hpp"

namespace Quibblo::Game11::View::Game {

class Handbell : public puddle::Component,
                 public IHandbell,
                 public puddle::IPointerDownHandler,
                 public puddle::IPointerUpHandler,
                 public puddle::IPointerExitHandler {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game11.View.Game.Handbell";
  static void Bind(puddle::BinderOf<Handbell> auto& b) {
    b.Field("pitch", &Handbell::pitch);
    b.Field("HandbellTimelinePress", &Handbell::HandbellTimelinePress);
    b.Field("HandbellTimelineRelease", &Handbell::HandbellTimelineRelease);
    b.Field("HandbellTimelineWait", &Handbell::HandbellTimelineWait);
  }

  Model::HandbellPitch Pitch() const override { return pitch; }
  void HandbellDown() override;
  void HandbellUp() override;
  void HandbellWait() override;
  // Deactivates the objects of all three players (a deactivated player holds where it was).
  void StopAnimation();
  puddle::Observable<Model::HandbellPitch> OnTaikoPressAsObservable() const override { return OnPressedSubject.AsObservable(); }
  puddle::Observable<Model::HandbellPitch> OnTaikoReleaseAsObservable() const override {
    return OnReleasedSubject.AsObservable();
  }
  bool isTap() const override { return isHandbellDown; }
  bool isAnimPlaying() const override { return isAnimation; }

  void OnPointerDown(puddle::PointerEventData& eventData) override;
  void OnPointerUp(puddle::PointerEventData& eventData) override;
  void OnPointerExit(puddle::PointerEventData& eventData) override;

  Model::HandbellPitch pitch = Model::HandbellPitch::C4;
  puddle::Ref<puddle::PlayableDirector> HandbellTimelinePress;
  puddle::Ref<puddle::PlayableDirector> HandbellTimelineRelease;
  puddle::Ref<puddle::PlayableDirector> HandbellTimelineWait;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Activates the player's object and plays it from its start (also when it was cut off halfway).
  static void PlayFromStart(const puddle::Ref<puddle::PlayableDirector>& player);
  // A pointer event of the finger that holds the bell (or the bell is not held).
  bool FromHoldingFinger(const puddle::PointerEventData& eventData) const;

  puddle::Subject<Model::HandbellPitch> OnPressedSubject;
  puddle::Subject<Model::HandbellPitch> OnReleasedSubject;
  bool isHandbellDown = false;
  bool isAnimation = false;
  std::optional<int> holdingPointer_;
};

}  // namespace Quibblo::Game11::View::Game
