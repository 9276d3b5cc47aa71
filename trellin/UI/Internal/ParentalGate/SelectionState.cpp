#include "trellin/UI/Internal/ParentalGate/SelectionState.hpp"

namespace Quibblo::Trellin::UI::Internal::ParentalGate {

void SelectionState::Reset(std::shared_ptr<const ICorrectStarColorValidator> validator) {
  correctStarColorValidator_ = std::move(validator);
  count_ = 0;
  isClosed_ = false;
}

SelectionResultType SelectionState::Select(StarColor starColor) {
  if (isClosed_) return SelectionResultType::Closed;
  // A state that was never reset has nothing to compare with: no tap can be right.
  if (correctStarColorValidator_ && correctStarColorValidator_->IsCorrect(starColor)) {
    ++count_;
    if (count_ < RequiredCorrectAnswersCount) return SelectionResultType::Pending;
    isClosed_ = true;
    return SelectionResultType::Succeeded;
  }
  isClosed_ = true;
  return SelectionResultType::Failed;
}

}  // namespace Quibblo::Trellin::UI::Internal::ParentalGate
