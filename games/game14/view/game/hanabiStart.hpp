#pragma once
// A firework rocket: placed at its burst height, it drops to the bottom edge of the view on its first
// frame, plays one of its rocket styles and its launch sound, rises a fixed step every frame and
// reports its arrival at that height, then goes.
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game14/view/game/IhanabiStart.hpp"

namespace Quibblo::Game14::View::Game {

class hanabiStart : public puddle::Component, public IhanabiStart {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game14.View.Game.hanabiStart";
  static void Bind(puddle::BinderOf<hanabiStart> auto& b) {
    b.Field("audioSource", &hanabiStart::audioSource);
    b.Field("hanabiStartTimeline", &hanabiStart::hanabiStartTimeline);
    b.Method("PlaySound", &hanabiStart::PlaySound);
    b.Method("StopSound", &hanabiStart::StopSound);
  }

  puddle::Observable<hanabiBloomData> OnArrivalAsObservable() override { return arrivalSubject.AsObservable(); }
  void PlaySound() override;
  void StopSound() override;

  // Reports the arrival at `pos` with the rocket style, then destroys the rocket's object.
  void hanabiArrival(puddle::Vector2 pos);

  // Refuses a rocket whose styles no burst answers (none, or more than three), when the layout is
  // read: the content lint builds every layout, so such a rocket fails the build, not a child's sky.
  void OnAfterDeserialize() { CheckStyles(); }

  float TouchPosY() const { return touchPosy; }
  int TimelineIndex() const { return timeline_index; }

  puddle::Ref<puddle::AudioSource> audioSource;
  // The rocket styles; a burst has patterns for styles 0 to 2 only.
  std::vector<puddle::Ref<puddle::PlayableDirector>> hanabiStartTimeline;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void CheckStyles() const;

  puddle::Subject<hanabiBloomData> arrivalSubject;
  float touchPosy = 0;
  int timeline_index = 0;
  bool arrived_ = false;
};

}  // namespace Quibblo::Game14::View::Game
