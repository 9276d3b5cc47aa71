/*
 * Plays the slime's timelines one after another and reports when an item scene stops. Starting a
 * scene takes two steps: ResetAnimations moves whatever is playing to its end, and ReplayNextFrame
 * starts the new timeline a frame later. Awake connects each item timeline to a subject in
 * itemTimelineStoppedDictionary_, and ItemTapAnimationDidFinishAsObservable merges those subjects,
 * so it has streams to merge only after Awake. CheckContent looks for the missing timelines and
 * wrap modes that would break this chain.
 */
#include "games/game12/view/game/SlimeController.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/task/ComponentTasks.hpp"
#include "engine/task/Waits.hpp"
#include "games/common/ComponentLookup.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Game12::View::Game {

using Model::ItemType;
using Model::SlimeTapAnimation;

namespace {
// Jumps to the end instead of calling Stop, so the timeline finishes as if it had played through:
// one of 4 seconds, now at 1, is set to 4. Timelines that are not playing are left alone and cause
// no extra report.
void WindUp(const puddle::Ref<puddle::PlayableDirector>& timeline) {
  if (timeline && timeline->State() == puddle::PlayState::Playing) timeline->SetTime(timeline->Duration());
}
puddle::Task<void> NextFrameAsync(puddle::CancellationToken token) { co_await puddle::WaitNextFrame(token); }
// The timeline of the first pair with `key` (the table as the scene wrote it); none when absent.
template <class Table, class Key>
puddle::Ref<puddle::PlayableDirector> Lookup(const Table& table, Key key) {
  // The first match decides even when its value is empty; a later pair with the same key is not
  // tried.
  for (const auto& pair : table.keyValuePairs)
    if (pair.key == key) return pair.value;
  return {};
}
}  // namespace

void SlimeController::Awake() {
  for (ItemType type : Trellin::EnumUtility::GetValues<ItemType>()) {
    // The lambda below keeps this reference. That holds because a std::map does not move its
    // elements when later keys are inserted; a container that relocates them would leave it
    // dangling.
    auto& subject = itemTimelineStoppedDictionary_[type];
    // ItemTimeline throws for an item without a scene, so Awake needs one for every ItemType value
    // and otherwise ends before the pointer trigger is connected.
    ItemTimeline(type)
        .StoppedAsObservable()
        .Subscribe([&subject, type](const puddle::Ref<puddle::PlayableDirector>&) { subject.OnNext(type); })
        .AddTo(*this);
  }
  Common::GetOrAddComponent<Common::ObservablePointerDownTrigger>(Owner())
      ->OnPointerDownAsObservable()
      .Subscribe([this](const puddle::Unit&) { tapSubject_.OnNext(puddle::Unit{}); })
      .AddTo(*this);
}

void SlimeController::OnDestroy() {
  // Completing the subjects tells subscribers that no more stops or taps will come.
  for (auto& [type, subject] : itemTimelineStoppedDictionary_) subject.OnCompleted();
  tapSubject_.OnCompleted();
}

puddle::PlayableDirector& SlimeController::ItemTimeline(ItemType itemType) {
  auto timeline = timelineItemDictionary[itemType];
  if (!timeline)
    throw puddle::InvalidOperationException("The slime '" + Owner().Path() + "' has no scene with the item " +
                                            std::string(puddle::EnumName(itemType)) + ".");
  // Refers to the player itself, not to the local handle, which ends here.
  return *timeline;
}

puddle::PlayableDirector& SlimeController::TapTimeline(SlimeTapAnimation animation) {
  auto timeline = timelineTapDictionary[animation];
  if (!timeline)
    throw puddle::InvalidOperationException("The slime '" + Owner().Path() + "' has no tap animation " +
                                            std::string(puddle::EnumName(animation)) + ".");
  return *timeline;
}

Common::Slime::SlimeColor SlimeController::Color() const {
  // Without a renderer the colour reads as LightBlue, and SetColor has no effect on it.
  return colorRenderer ? colorRenderer->Color() : Common::Slime::SlimeColor::LightBlue;
}

void SlimeController::SetColor(Common::Slime::SlimeColor color) {
  if (colorRenderer) colorRenderer->SetColor(color);
}

void SlimeController::StartWaiting() {
  // This also winds up a running item scene, so going back to waiting can lead to a finish report
  // for that item.
  ResetAnimations();
  if (timelineWait) timelineWait->PlayFromStart();
}

void SlimeController::StopWaiting() {
  // Stops the idle timeline alone; item scenes and tap animations play on.
  if (timelineWait) timelineWait->Stop();
}

void SlimeController::ResetAnimations() {
  WindUp(timelineWait);
  for (const auto& pair : timelineItemDictionary.KeyValuePairs()) WindUp(pair.value);
  for (const auto& pair : timelineTapDictionary.KeyValuePairs()) WindUp(pair.value);
}

void SlimeController::ReplayNextFrame(puddle::Ref<puddle::PlayableDirector> timeline) {
  // The frame in between lets the wound-up timelines finish first. The handle is captured by value
  // and tested again inside, since the timeline may be gone by then.
  puddle::WaitThen(*this, NextFrameAsync(DestroyCancellationToken()), [timeline] {
    if (!timeline) return;
    timeline->Stop();
    timeline->Play();
  });
}

void SlimeController::PerformTapAnimation(SlimeTapAnimation animation) {
  // Looked up before the reset: if the animation is missing, the exception leaves whatever is
  // playing untouched.
  auto timeline = puddle::Ref<puddle::PlayableDirector>(&TapTimeline(animation));
  ResetAnimations();
  ReplayNextFrame(timeline);
}

void SlimeController::SpeakItemVoice(ItemType itemType) {
  // As with tap animations, a missing scene throws before anything is wound up. The end of this
  // scene later arrives through ItemTapAnimationDidFinishAsObservable.
  auto timeline = puddle::Ref<puddle::PlayableDirector>(&ItemTimeline(itemType));
  ResetAnimations();
  ReplayNextFrame(timeline);
}

void SlimeController::SpeakTapVoice() {
  // Involves no timeline, so the voice neither winds up a scene nor reports an end.
  if (voicePlayer) voicePlayer->PlayAtRandom();
}

puddle::Observable<ItemType> SlimeController::ItemTapAnimationDidFinishAsObservable() const {
  std::vector<puddle::Observable<ItemType>> streams;
  for (const auto& [type, subject] : itemTimelineStoppedDictionary_) streams.push_back(subject.AsObservable());
  return puddle::Observable<ItemType>::MergeAll(std::move(streams));
}

std::vector<std::string> SlimeController::CheckContent() const {
  std::vector<std::string> problems;
  for (ItemType type : Trellin::EnumUtility::GetValues<ItemType>()) {
    const std::string name(puddle::EnumName(type));
    auto timeline = Lookup(timelineItemDictionary, type);
    if (!timeline) {
      problems.push_back("timelineItemDictionary has no scene for the item " + name + ": add its timeline player");
      // Without a player there is no wrap mode to read, so the check goes on to the next item.
      continue;
    }
    const puddle::DirectorWrapMode mode = timeline->ExtrapolationMode();
    if (mode != puddle::DirectorWrapMode::None)
      problems.push_back("the scene with the item " + name + " ('" + timeline->Owner().Path() + "') has wrap mode " +
                         std::string(puddle::EnumName(mode)) +
                         ": it never stops by itself, so its end is never reported and the set stays busy; "
                         "set \"extrapolationMode\" to \"None\"");
  }
  // Tap animations are checked for presence only, as this class does not subscribe to their stops.
  // An empty result means that no problem was found.
  for (SlimeTapAnimation animation : Trellin::EnumUtility::GetValues<SlimeTapAnimation>()) {
    if (!Lookup(timelineTapDictionary, animation))
      problems.push_back("timelineTapDictionary has no timeline for the tap animation " +
                         std::string(puddle::EnumName(animation)) + ": add its timeline player");
  }
  return problems;
}

}  // namespace Quibblo::Game12::View::Game
