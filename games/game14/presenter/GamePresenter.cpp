/*
 * Turns touches into rockets and arrivals into bursts. Start copies the lowest burst height out of
 * the master data before Update clamps touches with it. touchEvent then settles the height,
 * hanabiCreate builds the rocket and listens to it, and the arrival calls Bloom, which hands the
 * rocket's style index on to the burst unchanged. The presenter keeps no list of rockets or
 * bursts, as both destroy their own objects.
 */
#include "games/game14/presenter/GamePresenter.hpp"

#include <algorithm>

#include "engine/content/Catalog.hpp"
#include "engine/core/Exception.hpp"
#include "engine/render/Camera.hpp"
#include "games/game14/model/MasterData.hpp"
#include "games/game14/view/game/IhanabiBloom.hpp"
#include "games/game14/view/game/IhanabiStart.hpp"

namespace Quibblo::Game14::Presenter {

void GamePresenter::Start() {
  puddle::Ref<Model::MasterData> master = Model::MasterData::Current();
  if (!master) throw puddle::InvalidOperationException("Game 14's master data is not loaded.");
  touchPointMinY = master->hanabiMinTouchPosY;
  startTouch = true;
}

void GamePresenter::Update() {
  if (startTouch) {
    // Cleared before the camera is looked up: without a main camera the opening rocket is dropped,
    // not tried again on the next frame. This rocket bypasses touchEvent, so the lowest burst
    // height is not applied to it.
    startTouch = false;
    if (puddle::Camera* camera = puddle::Camera::Main()) {
      const puddle::Vector3 centre = camera->Owner().Position();
      hanabiCreate({centre.x, centre.y, 1});
    }
  }
  // Nothing while the header menu panel is open or the time-up curtain shows.
  for (const Top::RawTouch& touch : Top::RawTouchesBeganThisFrame()) touchEvent(touch);
}

void GamePresenter::touchEvent(const Top::RawTouch& touch) {
  // With a lowest height of 2, a touch at y -1 bursts at 2 and a touch at y 3 bursts at 3; x is
  // kept as touched.
  const float height = std::max(touch.worldPosition.y, touchPointMinY);
  hanabiCreate({touch.worldPosition.x, height, 1});
}

void GamePresenter::hanabiCreate(puddle::Vector3 position) {
  // The rocket is created at its burst height, not at the bottom edge, because its own Start reads
  // the target from this position.
  puddle::Ref<puddle::SceneObject> rocket = puddle::Catalog::Current().Instantiate(hanabiStart, SlimeContainer, position);
  auto* start = rocket ? rocket->GetComponent<View::Game::IhanabiStart>() : nullptr;
  if (start == nullptr)
    throw puddle::InvalidOperationException("Game 14's rocket layout '" + hanabiStart + "' has no hanabiStart.");
  // Held by the presenter and by the rocket: the subscription ends with whichever goes first, so
  // finished rockets leave nothing behind in the presenter.
  start->OnArrivalAsObservable()
      .Subscribe([this](const View::Game::hanabiBloomData& arrival) { Bloom(arrival.pos, arrival.index); })
      .AddTo(*this)
      .AddTo(*rocket);
}

void GamePresenter::Bloom(puddle::Vector2 at, int index) {
  puddle::Ref<puddle::SceneObject> burst = puddle::Catalog::Current().Instantiate(hanabiBloom, SlimeContainer, {at.x, at.y, 0});
  auto* bloom = burst ? burst->GetComponent<View::Game::IhanabiBloom>() : nullptr;
  if (bloom == nullptr)
    throw puddle::InvalidOperationException("Game 14's burst layout '" + hanabiBloom + "' has no hanabiBloom.");
  bloom->hanabiBloomShow(index);
}

}  // namespace Quibblo::Game14::Presenter
