#pragma once
// The slime of one area: its colour, its idle timeline, its scene with each item (animation and
// voice, which report their end when they stop) and its two tap animations. A new scene or tap
// animation winds up whatever the slime was playing, so scenes never overlap.
#include <map>
#include <string>
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/content/ContentCheck.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/common/ObservablePointerDownTrigger.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/common/slime/SlimeVoicePlayer.hpp"
#include "games/game12/model/ItemType.hpp"
#include "games/game12/model/SlimeTapAnimation.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game12::View::Game {

class SlimeController : public puddle::Component, public puddle::IContentCheck {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game12.View.Game.SlimeController";
  static void Bind(puddle::BinderOf<SlimeController> auto& b) {
    b.Field("colorRenderer", &SlimeController::colorRenderer);
    b.Field("timelineItemDictionary", &SlimeController::timelineItemDictionary);
    b.Field("timelineTapDictionary", &SlimeController::timelineTapDictionary);
    b.Field("voicePlayer", &SlimeController::voicePlayer);
    b.Field("timelineWait", &SlimeController::timelineWait);
  }

  Common::Slime::SlimeColor Color() const;
  void SetColor(Common::Slime::SlimeColor color);
  void StartWaiting();
  void StopWaiting();
  // Winds up every timeline of the slime that is playing: each ends at once and reports its stop.
  void ResetAnimations();
  void PerformTapAnimation(Model::SlimeTapAnimation animation);
  void SpeakItemVoice(Model::ItemType itemType);
  void SpeakTapVoice();
  // The item whose scene has just stopped, whether it played to its end or was wound up.
  puddle::Observable<Model::ItemType> ItemTapAnimationDidFinishAsObservable() const;
  puddle::Observable<puddle::Unit> WillTapAsObservable() const { return tapSubject_.AsObservable(); }

  // Every item has a scene and every tap animation a timeline, and no scene holds or loops at its
  // end (its end is the stop it reports: a held or looping scene would keep its set busy for good).
  std::vector<std::string> CheckContent() const override;

  puddle::Ref<Common::Slime::SlimeColorRenderer> colorRenderer;
  Trellin::EnumSerializableDictionary<Model::ItemType, puddle::Ref<puddle::PlayableDirector>> timelineItemDictionary;
  Trellin::EnumSerializableDictionary<Model::SlimeTapAnimation, puddle::Ref<puddle::PlayableDirector>> timelineTapDictionary;
  puddle::Ref<Common::Slime::SlimeVoicePlayer> voicePlayer;
  puddle::Ref<puddle::PlayableDirector> timelineWait;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  puddle::PlayableDirector& ItemTimeline(Model::ItemType itemType);
  puddle::PlayableDirector& TapTimeline(Model::SlimeTapAnimation animation);
  // The next frame, the timeline plays from its start (the wound-up ones have reported by then).
  void ReplayNextFrame(puddle::Ref<puddle::PlayableDirector> timeline);

  std::map<Model::ItemType, puddle::Subject<Model::ItemType>> itemTimelineStoppedDictionary_;
  puddle::Subject<puddle::Unit> tapSubject_;
};

}  // namespace Quibblo::Game12::View::Game
