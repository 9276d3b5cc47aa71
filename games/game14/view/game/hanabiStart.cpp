/*
 * Flies one rocket from the bottom edge to its burst height. Start keeps the height it was placed
 * at, moves the object down and picks a style; Update then lifts it step by step until
 * hanabiArrival sends out the position and style and destroys the object. The style index drawn in
 * Start is what the burst later uses to choose its patterns, so the order of hanabiStartTimeline
 * has to match the burst's lists.
 */
#include "games/game14/view/game/hanabiStart.hpp"

#include <string>

#include "engine/core/Exception.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "games/game14/model/MasterData.hpp"
#include "games/game14/view/game/hanabiBloom.hpp"
#include "trellin/Core/TrellinException.hpp"

namespace Quibblo::Game14::View::Game {

void hanabiStart::Awake() {
  CheckStyles();
  for (size_t i = 0; i < hanabiStartTimeline.size(); ++i) {
    if (!hanabiStartTimeline[i]) {
      throw Trellin::TrellinException("'" + Owner().Path() + "' の hanabiStartTimeline[" + std::to_string(i) + "] が空です。");
    }
  }
}

void hanabiStart::CheckStyles() const {
  const size_t styles = hanabiStartTimeline.size();
  // The position in this list becomes the burst's style index: a fourth entry would send index 3,
  // for which Patterns returns an empty list.
  if (styles == 0 || styles > static_cast<size_t>(hanabiBloom::kStyleCount)) {
    throw Trellin::TrellinException("hanabiStart の hanabiStartTimeline は " + std::to_string(styles) +
                                    " 個です。花火の開き方は 3 種類なので、1 から 3 個にしてください。");
  }
}

void hanabiStart::Start() {
  // Placed at its burst height; it rises from the bottom edge of the view.
  const puddle::Vector3 placed = Owner().Position();
  // Read before SetPosition below overwrites it; afterwards the burst height is known only here.
  touchPosy = placed.y;
  // Without a main camera the rocket stays at its burst height and so arrives on its first Update.
  float bottom = placed.y;
  if (puddle::Camera* camera = puddle::Camera::Main()) bottom = camera->ViewportToWorldPoint({0, 0, 0}).y;
  Owner().SetPosition({placed.x, bottom, 0});
  timeline_index = puddle::Random::Range(0, static_cast<int>(hanabiStartTimeline.size()));
  if (auto* style = hanabiStartTimeline[static_cast<size_t>(timeline_index)].Get()) {
    style->Owner().SetActive(true);
    style->PlayFromStart();
  }
  PlaySound();
}

void hanabiStart::Update() {
  if (arrived_) return;
  const puddle::Vector3 at = Owner().Position();
  // Tested before the step, so the arrival is reported a frame after the height is passed, at the
  // position actually reached. From 0 with a speed of 0.5 and a height of 1.2 the rocket moves to
  // 0.5, 1.0 and 1.5, and the burst opens at 1.5.
  if (at.y >= touchPosy) {
    StopSound();
    hanabiArrival({at.x, at.y});
    return;
  }
  puddle::Ref<Model::MasterData> master = Model::MasterData::Current();
  if (!master) throw puddle::InvalidOperationException("Game 14's master data is not loaded.");
  Owner().SetPosition({at.x, at.y + master->SlimeGame14HanabiSpeed, 0});
}

void hanabiStart::hanabiArrival(puddle::Vector2 pos) {
  if (arrived_) return;
  // Set before the emission, so a subscriber that calls back into this method cannot cause a
  // second arrival. The object is destroyed last because the presenter's subscription is tied to
  // it.
  arrived_ = true;
  arrivalSubject.OnNext({pos, timeline_index});
  arrivalSubject.OnCompleted();
  puddle::Destroy(OwnerRef());
}

void hanabiStart::PlaySound() {
  if (audioSource) audioSource->Play();
}

void hanabiStart::StopSound() {
  if (audioSource) audioSource->Stop();
}

}  // namespace Quibblo::Game14::View::Game
