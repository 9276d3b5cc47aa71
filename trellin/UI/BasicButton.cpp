/*
 * Turns an accepted press into a will-tap item at once and a tap item later, when the animator's
 * state machine exits or the next press arrives. Awake subscribes the pending-tap logic; the first
 * enable then adds the animator events, the input prevention and the highlight and sound. Pointer
 * events and ForceFire share one path through Accept.
 */
#include "trellin/UI/BasicButton.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Exception.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Extension/InteractionGroupExtensions.hpp"

namespace Quibblo::Trellin::UI {

void BasicButton::Bind(puddle::Binder<BasicButton>& b) {
  b.Field("animator", &BasicButton::animator);
  b.Field("audioSource", &BasicButton::audioSource);
  b.Field("canvasGroup", &BasicButton::canvasGroup);
  b.Field("audioClipTap", &BasicButton::audioClipTap);
  b.Field("highlighting", &BasicButton::highlighting);
  b.Field("eventPrevention", &BasicButton::eventPrevention);
}

void BasicButton::Awake() {
  // A press ends the previous tap if its effect has not completed yet.
  onPointerDownSubject_.AsObservable()
      .Subscribe([this](const puddle::Unit&) {
        // With presses in frames 10 and 20 and an effect that ends in frame 40, the second press
        // emits the first tap in frame 20, and the effect's end emits the second in frame 40.
        if (tapPending_) EmitTap();
        tapPending_ = true;
      })
      .AddTo(*this);
  tapEffectComplete_.AsObservable()
      .Subscribe([this](const puddle::Unit&) {
        if (!tapPending_) return;
        // Cleared before emitting, so a tap subscriber that presses the button again leaves its
        // new press pending.
        tapPending_ = false;
        EmitTap();
      })
      .AddTo(*this);
}

void BasicButton::OnEnable() {
  // Enabling again must not repeat the subscriptions, or each press would play its sound and
  // prevention twice.
  if (initialized_) return;
  initialized_ = true;
  Initialize();
}

void BasicButton::Initialize() {
  if (auto* a = animator.Get()) a->SetBool(AnimatorParameter::Highlighting, highlighting);

  if (auto* a = animator.Get()) {
    // The controller may list its own reporter; otherwise the button brings one for every layer.
    auto* reporter = a->GetBehaviour<puddle::StateMachineEventReporter>();
    if (!reporter) {
      auto own = std::make_shared<puddle::StateMachineEventReporter>();
      a->AddBehaviour(own, -1);
      // The raw pointer is used after this block, when the local shared_ptr is gone, so the
      // animator has to keep the reporter alive.
      reporter = own.get();
    }
    // This is the one source of effect completion, both for the pending tap and for the
    // preventions that wait for it.
    reporter->OnStateMachineExitAsObservable().Subscribe([this](const int&) { tapEffectComplete_.OnNext({}); }).AddTo(*this);
    // The button takes input once the Present state has been left, and stops as soon as Dismiss is
    // entered.
    reporter->OnStateExitAsObservable()
        .Where([](const puddle::AnimatorStateInfo& s) { return s.IsName(StateName::Present); })
        .Subscribe([this](const puddle::AnimatorStateInfo&) { SetInteractable(true); })
        .AddTo(*this);
    reporter->OnStateEnterAsObservable()
        .Where([](const puddle::AnimatorStateInfo& s) { return s.IsName(StateName::Dismiss); })
        .Subscribe([this](const puddle::AnimatorStateInfo&) { SetInteractable(false); })
        .AddTo(*this);
  }

  SubscribePrevention();

  // After the prevention reaction: the highlight goes and the tap sounds.
  WillTapAsObservable()
      .Subscribe([this](const puddle::Unit&) {
        if (highlighting) SetHighlighting(false);
        auto* source = audioSource.Get();
        if (source && audioClipTap) source->PlayOneShot(audioClipTap);
      })
      .AddTo(*this);
}

void BasicButton::SubscribePrevention() {
  switch (eventPrevention) {
    case EventPrevention::NoPrevention: return;
    case EventPrevention::PreventSelf:
      WillTapAsObservable().Subscribe([this](const puddle::Unit&) { SetInteractable(false); }).AddTo(*this);
      return;
    case EventPrevention::PreventGlobal:
      // Not released here: the next scene load resets the count.
      WillTapAsObservable().Subscribe([](const puddle::Unit&) { EventPreventer::Prevent(); }).AddTo(*this);
      return;
    case EventPrevention::PreventSelfUntilEffectCompleted:
      WillTapAsObservable()
          .Subscribe([this](const puddle::Unit&) {
            SetInteractable(false);
            // Each press subscribes anew, and First() ends that subscription after one completion,
            // so they do not pile up.
            OnTapEffectCompleteAsObservable()
                .First()
                .Subscribe([this](const puddle::Unit&) { SetInteractable(true); })
                .AddTo(*this);
          })
          .AddTo(*this);
      return;
    case EventPrevention::PreventGlobalUntilEffectCompleted:
      WillTapAsObservable()
          .Subscribe([this](const puddle::Unit&) { EventPreventer::PreventUntil(OnTapEffectCompleteAsObservable()); })
          .AddTo(*this);
      return;
  }
  // Every enumerator returns above, so only a value outside the enum gets here.
  throw puddle::ArgumentOutOfRangeException("eventPrevention");
}

// Does nothing without a canvas group, so the self preventions need one to block presses.
void BasicButton::SetInteractable(bool value) {
  if (auto* group = canvasGroup.Get()) group->SetInteractable(value);
}

void BasicButton::EmitTap() {
  long long frame = puddle::Time::FrameCount();
  if (frame == lastTapFrame_) return;  // at most one tap per frame
  // Stored before emitting, so a tap raised from inside a subscriber in the same frame is dropped.
  // The initial -1 lets a tap in frame 0 through.
  lastTapFrame_ = frame;
  tapSubject_.OnNext({});
}

bool BasicButton::IsAcceptingPresses() const {
  if (auto* group = canvasGroup.Get()) return InteractionGroupExtensions::IsInteractableRecursive(*group);
  // Without a group of its own the button follows the groups around it.
  return puddle::CanvasGroup::AllowsInteraction(Owner());
}

void BasicButton::Accept() {
  // Checked before the trigger and the item, so a refused press has no effect at all.
  if (!IsAcceptingPresses()) return;
  if (auto* a = animator.Get()) a->SetTrigger(AnimatorParameter::Tap);
  onPointerDownSubject_.OnNext({});
}

void BasicButton::OnPointerDown(puddle::PointerEventData&) { Accept(); }

void BasicButton::ForceFire() { Accept(); }

void BasicButton::Present() {
  if (auto* a = animator.Get()) a->SetTrigger(AnimatorParameter::Present);
}

void BasicButton::Dismiss() {
  if (auto* a = animator.Get()) a->SetTrigger(AnimatorParameter::Dismiss);
}

void BasicButton::SetHighlighting(bool value) {
  highlighting = value;
  // The field keeps the value even when no animator takes it; Initialize passes it on at the first
  // enable.
  if (auto* a = animator.Get(); a && a->HasController()) a->SetBool(AnimatorParameter::Highlighting, value);
}

}  // namespace Quibblo::Trellin::UI
