#pragma once
// Game 7's presenter, the whole game: a touch on empty space pops up a new slime there with a burst
// of particles, the tap sound and half a second later a voice (the oldest slime goes first when the
// screen already holds the most); a touch on a slime makes it disappear.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/SceneObject.hpp"
#include "games/top/RawTouches.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace Quibblo::Game07::Presenter {

class GamePresenter : public Trellin::PresenterBase {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game07.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("SlimeContainer", &GamePresenter::SlimeContainer);
    b.Field("EffectContainer", &GamePresenter::EffectContainer);
    b.Field("audioSource", &GamePresenter::audioSource);
    b.Field("prefbSlime", &GamePresenter::prefbSlime);
    b.Field("prefbEffect", &GamePresenter::prefbEffect);
  }

  // A touch: on a slime it makes that slime disappear, on empty space it makes a new one.
  void touchEvent(const Top::RawTouch& touch);
  // One-shot on the presenter's audio source; an empty clip plays nothing.
  void PlaySound(const puddle::Ref<puddle::AudioClip>& clip);

  // The slimes on the screen in creation order, oldest first; a disappearing slime is no longer here.
  const std::vector<puddle::Ref<puddle::SceneObject>>& Slimes() const { return slimes; }

  puddle::Ref<puddle::SceneObject> SlimeContainer;   // parent of the slimes
  puddle::Ref<puddle::SceneObject> EffectContainer;  // parent of the particle bursts
  puddle::Ref<puddle::AudioSource> audioSource;
  std::string prefbSlime;   // layout address of a slime
  std::string prefbEffect;  // layout address of the particle burst of a new slime

 protected:
  void Update() override;

 private:
  void CreateSlime(puddle::Vector2 at);
  void destroySlime(const puddle::Ref<puddle::SceneObject>& slime);

  std::vector<puddle::Ref<puddle::SceneObject>> slimes;
};

}  // namespace Quibblo::Game07::Presenter
