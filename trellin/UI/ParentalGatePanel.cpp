/*
 * Runs one gate presentation after another, from showing the panel to reporting a pass or a
 * failure. Present rewinds the gate, star taps go through HandleSelection into the selection
 * state, and its answer leads to OnSuccess or OnFailure. Both results travel through one bool
 * subject, which the two public observables filter. The visibility flags are set and cleared
 * together along each of these paths.
 */
#include "trellin/UI/ParentalGatePanel.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Exception.hpp"

namespace Quibblo::Trellin::UI {

using Internal::ParentalGate::CorrectStarDecider;
using Internal::ParentalGate::SelectionResultType;

bool ParentalGatePanel::onVisible_ = false;

void ParentalGatePanel::Bind(puddle::Binder<ParentalGatePanel>& b) {
  b.Field("fullScreenPanel", &ParentalGatePanel::fullScreenPanel);
  b.Field("starIcons", &ParentalGatePanel::starIcons);
  b.Field("correctStarLabel", &ParentalGatePanel::correctStarLabel);
  b.Field("closeButton", &ParentalGatePanel::closeButton);
  b.Field("shakeTimeline", &ParentalGatePanel::shakeTimeline);
  b.Field("starColorTextSprites", &ParentalGatePanel::starColorTextSprites);
}

void ParentalGatePanel::Awake() {
  if (auto* stars = starIcons.Get()) {
    stars->OnStarSelectedAsObservable().Subscribe([this](const StarColor& c) { HandleSelection(c); }).AddTo(*this);
  }
  if (auto* close = closeButton.Get()) {
    close->OnTapAsObservable()
        .Subscribe([this](const puddle::Unit&) {
          // Closing dismisses the panel and clears the flags without touching the result subject.
          if (auto* panel = fullScreenPanel.Get()) panel->Dismiss();
          SetVisible(false);
        })
        .AddTo(*this);
  }
}

void ParentalGatePanel::OnDestroy() {
  // A gate that goes while shown (its scene unloaded) must not leave every gate-aware handler blocked.
  if (onVisibleSelf_) SetVisible(false);
}

void ParentalGatePanel::SetVisible(bool visible) {
  onVisible_ = visible;
  onVisibleSelf_ = visible;
}

void ParentalGatePanel::Present() {
  ++presentationCount_;
  // The flags are set and the stars and answer renewed before the panel starts to appear, so it
  // never opens on the previous round.
  SetVisible(true);
  Rewind();
  if (auto* panel = fullScreenPanel.Get()) panel->Present();
}

void ParentalGatePanel::Rewind() {
  // The same decider feeds the selection state and the label, so the colour named is the colour
  // checked. Replacing it in one place only would break that.
  decider_ = std::make_shared<CorrectStarDecider>();
  selectionState_.Reset(decider_);
  if (auto* label = correctStarLabel.Get()) label->SetSprite(starColorTextSprites[decider_->CorrectStarColor()]);
  if (auto* stars = starIcons.Get()) stars->Rewind();
}

std::optional<ParentalGatePanel::StarColor> ParentalGatePanel::CorrectStarColor() const {
  if (!decider_) return std::nullopt;
  return decider_->CorrectStarColor();
}

puddle::Observable<puddle::Unit> ParentalGatePanel::OnPassThroughAsObservable() const {
  return resultSubject_.AsObservable().Where([](const bool& passed) { return passed; }).AsUnitObservable();
}

puddle::Observable<puddle::Unit> ParentalGatePanel::OnFailAsObservable() const {
  return resultSubject_.AsObservable().Where([](const bool& passed) { return !passed; }).AsUnitObservable();
}

void ParentalGatePanel::HandleSelection(StarColor colour) {
  switch (selectionState_.Select(colour)) {
    case SelectionResultType::Pending:
    // A first or second correct tap, or a tap after the outcome, changes nothing on screen.
    case SelectionResultType::Closed: return;
    case SelectionResultType::Succeeded: OnSuccess(); return;
    case SelectionResultType::Failed: OnFailure(); return;
  }
  throw puddle::ArgumentOutOfRangeException("selectionResultType");
}

void ParentalGatePanel::OnSuccess() {
  // Cleared before the result goes out, so a pass handler that asks OnVisible no longer finds this
  // gate in the way.
  SetVisible(false);
  resultSubject_.OnNext(true);
  if (auto* panel = fullScreenPanel.Get()) panel->Dismiss();
}

// Returns at once; the failure is reported later, when FailAsync has finished.
void ParentalGatePanel::OnFailure() { FailAsync(DestroyCancellationToken()).Forget(); }

puddle::Task<void> ParentalGatePanel::FailAsync(puddle::CancellationToken token) {
  // The panel may be destroyed during either wait, so members are reached through this reference
  // and it is tested after each one.
  puddle::Ref<ParentalGatePanel> self(this);
  puddle::Task<void> shake = PlayTimelineIfAny(shakeTimeline, token);
  co_await shake;
  if (!self) co_return;
  if (auto panel = self->fullScreenPanel) {
    puddle::Task<void> dismissed = panel->DismissAsync(token);
    co_await dismissed;
  }
  if (!self) co_return;
  // Unlike a pass, a failure keeps the gate marked visible until the shake and the dismissal are
  // over, and only then reports.
  self->SetVisible(false);
  self->resultSubject_.OnNext(false);
}

}  // namespace Quibblo::Trellin::UI
