#pragma once
// Game 16's presenter: one slime to colour at a time. It makes each slime from the template of
// its kind, slides it in, lets the child paint it, and when the body is covered gives it its
// colour, says its line and brings the next one.
#include <functional>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game16/model/SlimeType.hpp"
#include "games/game16/view/game/Slime.hpp"
#include "trellin/Core/PresenterBase.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game16::Presenter {

class GamePresenter : public Trellin::PresenterBase {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game16.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("audioSource", &GamePresenter::audioSource);
    b.Field("SlimeContainerMain", &GamePresenter::SlimeContainerMain);
    b.Field("SlimeContainerNext", &GamePresenter::SlimeContainerNext);
    b.Field("NextStageTimeline", &GamePresenter::NextStageTimeline);
    b.Field("SlimePrefabList", &GamePresenter::SlimePrefabList);
  }
  // Seconds from the full colour to the line, and from the line to the next slime.
  static constexpr double VoiceDelay = 0.2;
  static constexpr double NextDelay = 1.5;

  void SetNext();
  void SetNextSlime(Model::SlimeType type);
  void SetActiveSlime(puddle::Ref<View::Game::Slime> nextSlime);
  void Complete();
  void OnNextStageTimelineEnd(const puddle::Ref<puddle::PlayableDirector>& director);
  void PlaySound(const puddle::Ref<puddle::AudioClip>& clip);

  // The slime being painted (none before the first frame).
  puddle::Ref<View::Game::Slime> ActiveSlime() const { return activeSlime; }
  bool SlideInPending() const { return static_cast<bool>(setNextSlimeAction); }

  puddle::Ref<puddle::AudioSource> audioSource;
  puddle::Ref<puddle::SceneObject> SlimeContainerMain;
  puddle::Ref<puddle::SceneObject> SlimeContainerNext;
  puddle::Ref<puddle::PlayableDirector> NextStageTimeline;
  // The layout address of each kind's template.
  Trellin::EnumSerializableDictionary<Model::SlimeType, std::string> SlimePrefabList;

 protected:
  void Start() override;

 private:
  puddle::Ref<View::Game::Slime> activeSlime;
  std::function<void()> setNextSlimeAction;
};

}  // namespace Quibblo::Game16::Presenter
