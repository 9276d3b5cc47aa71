#pragma once
// Game 15's presenter: one dusty slime at a time. Each tapped speck plays the tap and wipe sounds;
// when the last wipe has ended the finish jingle plays with the slime's completion animation, and
// then the next slime slides in.
#include <functional>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/task/Task.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game15/model/SlimeType.hpp"
#include "games/game15/view/game/SlimeContainer.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace Quibblo::Game15::Presenter {

class GamePresenter : public Trellin::PresenterBase {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game15.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("audioSource", &GamePresenter::audioSource);
    b.Field("SlimeContainerMain", &GamePresenter::SlimeContainerMain);
    b.Field("SlimeContainerNext", &GamePresenter::SlimeContainerNext);
    b.Field("NextStageTimeline", &GamePresenter::NextStageTimeline);
    b.Field("SlimeContainer", &GamePresenter::SlimeContainer);
    b.Field("FizzetSlimeContainer", &GamePresenter::FizzetSlimeContainer);
    b.Field("DrosselSlimeContainer", &GamePresenter::DrosselSlimeContainer);
    b.Field("CrovanSlimeContainer", &GamePresenter::CrovanSlimeContainer);
  }

  void SetNext();
  void SetNextSlime(Model::SlimeType type);
  void SetActiveSlime(puddle::Ref<View::Game::SlimeContainer> nextSlime);
  void OnNextStageTimelineEnd();
  void PlaySound(const puddle::Ref<puddle::AudioClip>& clip);

  puddle::Ref<View::Game::SlimeContainer> ActiveSlime() const { return activeSlime; }
  // The kind the active slime was made as.
  Model::SlimeType ActiveSlimeType() const { return activeType_; }
  bool SlideInPending() const { return static_cast<bool>(setNextSlimeAction); }
  // The completion of the active slime has begun (its specks are all wiped).
  bool Completing() const { return completing_; }

  puddle::Ref<puddle::AudioSource> audioSource;
  puddle::Ref<puddle::SceneObject> SlimeContainerMain;
  puddle::Ref<puddle::SceneObject> SlimeContainerNext;
  puddle::Ref<puddle::PlayableDirector> NextStageTimeline;
  // Layout addresses of the four slime templates: the ordinary slime (coloured per kind) and the
  // three special kinds.
  std::string SlimeContainer;
  std::string FizzetSlimeContainer;
  std::string DrosselSlimeContainer;
  std::string CrovanSlimeContainer;

 protected:
  void Awake() override;

 private:
  void OnTapDust();
  puddle::Task<void> CompleteAsync(puddle::Ref<View::Game::SlimeContainer> slime, puddle::CancellationToken token);
  const std::string& TemplateOf(Model::SlimeType type) const;

  puddle::Ref<View::Game::SlimeContainer> activeSlime;
  std::function<void()> setNextSlimeAction;
  bool completing_ = false;
  Model::SlimeType activeType_ = Model::SlimeType::LightBlue;
  Model::SlimeType nextType_ = Model::SlimeType::LightBlue;
};

}  // namespace Quibblo::Game15::Presenter
