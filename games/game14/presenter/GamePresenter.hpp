#pragma once
// Game 14's presenter, the whole game: every touch that begins launches a rocket from the bottom edge
// up to the touch's height (never below the lowest burst height), and where a rocket arrives a burst
// of its style opens. One rocket goes up by itself towards the centre of the view on the first frame.
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/SceneObject.hpp"
#include "games/top/RawTouches.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace Quibblo::Game14::Presenter {

class GamePresenter : public Trellin::PresenterBase {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game14.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("audioSource", &GamePresenter::audioSource);
    b.Field("SlimeContainer", &GamePresenter::SlimeContainer);
    b.Field("GroundContainer", &GamePresenter::GroundContainer);
    b.Field("hanabiStart", &GamePresenter::hanabiStart);
    b.Field("hanabiBloom", &GamePresenter::hanabiBloom);
  }

  // A rocket for a touch at this screen point: it bursts at the touch's height, or at the lowest
  // burst height when the touch is lower.
  void touchEvent(const Top::RawTouch& touch);
  // Launches a rocket that bursts at `position`; its arrival opens a burst there.
  void hanabiCreate(puddle::Vector3 position);

  float TouchPointMinY() const { return touchPointMinY; }

  puddle::Ref<puddle::AudioSource> audioSource;
  puddle::Ref<puddle::SceneObject> SlimeContainer;   // parent of every rocket and burst
  puddle::Ref<puddle::SceneObject> GroundContainer;  // the ground the rockets rise from
  std::string hanabiStart;                           // layout address of the rocket
  std::string hanabiBloom;                           // layout address of the burst

 protected:
  void Start() override;
  void Update() override;

 private:
  void Bloom(puddle::Vector2 at, int index);

  float touchPointMinY = 0;
  bool startTouch = false;
};

}  // namespace Quibblo::Game14::Presenter
