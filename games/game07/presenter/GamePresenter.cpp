#include "games/game07/presenter/GamePresenter.hpp"

#include <algorithm>

#include "engine/content/Catalog.hpp"
#include "engine/core/Exception.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/task/ComponentTasks.hpp"
#include "games/game07/model/MasterData.hpp"
#include "games/game07/view/game/ISlime.hpp"
#include "trellin/Extension/EnumerableExtensions.hpp"

namespace Quibblo::Game07::Presenter {

namespace {
constexpr float kRayLength = 10;
constexpr double kVoiceDelaySeconds = 0.5;

View::Game::ISlime* SlimeOf(const puddle::Ref<puddle::SceneObject>& object) {
  return object ? object->GetComponent<View::Game::ISlime>() : nullptr;
}
}  // namespace

void GamePresenter::Update() {
  // Nothing while the header menu panel is open or the time-up curtain shows.
  for (const Top::RawTouch& touch : Top::RawTouchesBeganThisFrame()) touchEvent(touch);
}

void GamePresenter::touchEvent(const Top::RawTouch& touch) {
  puddle::Log::Debug("画面がタップされました");
  // The camera looks straight on: the ray from under the finger has no 2D direction and finds the
  // collider it starts in.
  puddle::RaycastHit2D hit = puddle::Physics2D::Raycast(touch.worldPosition, {0, 0}, kRayLength);
  if (puddle::Collider2D* collider = hit.collider.Get()) {
    puddle::SceneObject* parent = collider->Owner().Parent();
    puddle::Ref<puddle::SceneObject> touched = parent ? parent->AsRef() : puddle::Ref<puddle::SceneObject>{};
    if (View::Game::ISlime* slime = SlimeOf(touched)) {
      std::erase(slimes, touched);
      slime->slimeDelete();
    }
    return;
  }
  puddle::Ref<Model::MasterData> master = Model::MasterData::Current();
  if (!master) throw puddle::InvalidOperationException("Game 7's master data is not loaded.");
  PlaySound(master->TapSound);
  // The voice goes with the scene: nothing plays once the child has left.
  puddle::DelayThen(*this, kVoiceDelaySeconds, [this] {
    if (puddle::Ref<Model::MasterData> m = Model::MasterData::Current())
      PlaySound(Trellin::EnumerableExtensions::RandomOne(m->SlaimeVoice));
  });
  if (static_cast<int>(slimes.size()) >= master->SlimeGame07MaxCount) {
    puddle::Ref<puddle::SceneObject> oldest = slimes.front();
    slimes.erase(slimes.begin());
    if (View::Game::ISlime* slime = SlimeOf(oldest)) slime->slimeDelete();
  }
  CreateSlime(touch.worldPosition);
}

void GamePresenter::CreateSlime(puddle::Vector2 at) {
  puddle::Ref<puddle::SceneObject> effect = puddle::Catalog::Current().Instantiate(prefbEffect, EffectContainer, {at.x, at.y, 1});
  // The burst clears itself away once its particles are gone.
  if (auto* particles = effect ? effect->GetComponent<puddle::ParticleSystem>() : nullptr)
    particles->main.stopAction = puddle::ParticleStopAction::Destroy;
  puddle::Ref<puddle::SceneObject> object = puddle::Catalog::Current().Instantiate(prefbSlime, SlimeContainer, {at.x, at.y, 1});
  View::Game::ISlime* slime = SlimeOf(object);
  if (slime == nullptr) throw puddle::InvalidOperationException("Game 7's slime layout '" + prefbSlime + "' has no Slime.");
  // The subscriptions end with the slime or with the presenter, whichever goes first.
  slime->OnSlimeClickAsObservable()
      .Subscribe([this](puddle::Unit) {
        if (puddle::Ref<Model::MasterData> m = Model::MasterData::Current()) PlaySound(m->DelSound);
      })
      .AddTo(*this)
      .AddTo(*object);
  slime->OnSlimeDleteAsObservable().Subscribe([this, object](puddle::Unit) { destroySlime(object); }).AddTo(*this).AddTo(*object);
  slimes.push_back(object);
}

void GamePresenter::destroySlime(const puddle::Ref<puddle::SceneObject>& slime) {
  std::erase(slimes, slime);
  if (slime) puddle::Destroy(slime);
}

void GamePresenter::PlaySound(const puddle::Ref<puddle::AudioClip>& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip, 1.0f);
}

}  // namespace Quibblo::Game07::Presenter
