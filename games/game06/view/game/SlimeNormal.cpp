/*
 * Drives the slime with animator triggers and learns from animation events when a clip has ended.
 * ReadAsync and TransformAsync take the same path: choose the trigger, clear those that could get
 * in its way, start listening on a subject, set the trigger and wait. The end event comes back
 * through the receiver that Awake subscribes to, so that receiver must be bound for the waits to
 * end by themselves.
 */
#include "games/game06/view/game/SlimeNormal.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/SceneObject.hpp"
#include "games/common/ComponentLookup.hpp"
#include "games/common/ObservableAwait.hpp"
#include "games/common/slime/SlimeNormalAnimator.hpp"

namespace Quibblo::Game06::View::Game {

using Common::Slime::SlimeNormalAnimator;
using Common::Slime::SlimeNormalShapeType;

// Built on first use and shared by all slimes. The keys are upper case because ReadAsync raises
// its text to upper case before the lookup.
const std::map<std::string, std::string>& SlimeNormal::ReadingTriggers() {
  static const std::map<std::string, std::string> table{{"A", "ReadA"}, {"I", "ReadI"}, {"U", "ReadU"},
                                                        {"E", "ReadE"}, {"O", "ReadO"}, {"N", "ReadN"}};
  return table;
}

void SlimeNormal::Awake() {
  if (auto* receiver = animationEventReceiver.Get()) {
    receiver->DidReceiveAsObservable(AnimationEvent::ReadEnd)
        .Subscribe([this](const puddle::Unit&) { DispatchReadEnd(); })
        .AddTo(*this);
    // Kept on a subject of its own, so that the end of a reading does not end a wait for a shape
    // change, nor the other way round.
    receiver->DidReceiveAsObservable(AnimationEvent::TransformEnd)
        .Subscribe([this](const puddle::Unit&) { DispatchTransformEnd(); })
        .AddTo(*this);
  }
}

// Completing the subjects tells listeners that no further end will come.
void SlimeNormal::OnDestroy() {
  didReadSubject_.OnCompleted();
  didTransformSubject_.OnCompleted();
}

puddle::Animator& SlimeNormal::TheAnimator() const {
  if (!animator) throw puddle::InvalidOperationException("The slime '" + Owner().Path() + "' has no animator set.");
  return *animator;
}

Common::ObservablePointerDownTrigger& SlimeNormal::PointerDownTrigger() {
  // The trigger component is fetched or added at the first request and then kept, so later calls
  // share the same one.
  if (!pointerDown_) pointerDown_ = Common::GetOrAddComponent<Common::ObservablePointerDownTrigger>(Owner());
  return *pointerDown_;
}

void SlimeNormal::SetColor(Common::Slime::SlimeColor color) {
  if (slimeColorRenderer) slimeColorRenderer->SetColor(color);
}

Common::Slime::SlimeColor SlimeNormal::Color() const {
  // Without a renderer the answer is LightBlue, whatever colour SetColor was given.
  return slimeColorRenderer ? slimeColorRenderer->Color() : Common::Slime::SlimeColor::LightBlue;
}

puddle::Observable<puddle::Unit> SlimeNormal::WillTapAsObservable() { return PointerDownTrigger().OnPointerDownAsObservable(); }

puddle::Task<void> SlimeNormal::PlayVoiceAtRandomAsync(puddle::CancellationToken token) {
  if (!slimeVoicePlayer)
    throw puddle::InvalidOperationException("The slime '" + Owner().Path() + "' has no slimeVoicePlayer set.");
  return slimeVoicePlayer->PlayAtRandomAsync(std::move(token));
}

// The text is taken by value so that the coroutine owns it whenever its body runs.
puddle::Task<void> SlimeNormal::ReadAsync(std::string vowelText, puddle::CancellationToken token) {
  std::string key = vowelText;
  // "a" becomes "A" and so finds "ReadA". The character goes in as unsigned char because toupper
  // is undefined for negative values other than EOF. vowelText stays as it was, so the error below
  // quotes the caller's spelling.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const auto& table = ReadingTriggers();
  auto found = table.find(key);
  if (found == table.end())
    throw puddle::ArgumentOutOfRangeException("vowelText", "'" + vowelText + "' names no reading of the slime.");
  // Fetched before a trigger is touched or a wait begun, so a missing animator throws with nothing
  // changed.
  puddle::Animator& a = TheAnimator();
  // A reading that has not started yet (the slime was busy) gives way to this one.
  for (const auto& [vowel, trigger] : table)
    if (trigger != found->second) a.ResetTrigger(trigger);
  // Listen before triggering, so that an end in this very frame is heard.
  auto ended = Common::FirstAsync<puddle::Unit>(didReadSubject_.AsObservable(), std::move(token));
  // For "A" the loop has cleared ReadI, ReadU, ReadE, ReadO and ReadN, and ReadA is set here.
  a.SetTrigger(found->second);
  co_await ended;
}

puddle::Task<void> SlimeNormal::TransformAsync(SlimeNormalShapeType from, SlimeNormalShapeType to,
                                               puddle::CancellationToken token) {
  // Each direction has its own lookup: from Base to a shape, the trigger for that shape back to
  // Base is cleared below, while a change that starts elsewhere clears nothing.
  const auto& trigger = SlimeNormalAnimator::Parameter::GetFromShapeType(from, to);
  puddle::Animator& a = TheAnimator();
  // The way back from an earlier change that was cut short may still be set: it must not undo this one.
  if (from == SlimeNormalShapeType::Base) a.ResetTrigger(SlimeNormalAnimator::Parameter::GetFromShapeType(to, from));
  // A Subject does not replay, so an end sent before this subscription would be lost; the trigger
  // must stay below it.
  auto ended = Common::FirstAsync<puddle::Unit>(didTransformSubject_.AsObservable(), std::move(token));
  a.SetTrigger(trigger);
  // The event does not say which change it ends: the first one to arrive completes this wait, so
  // two overlapping changes would both complete on it.
  co_await ended;
}

void SlimeNormal::Wait() { TheAnimator().SetTrigger(SlimeNormalAnimator::Parameter::Wait); }

}  // namespace Quibblo::Game06::View::Game
