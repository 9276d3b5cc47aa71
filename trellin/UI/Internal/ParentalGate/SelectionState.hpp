#pragma once
// The progress of one presentation of the gate: three correct taps in a row pass, one wrong tap
// fails, and after either every further tap answers Closed.
#include <memory>

#include "trellin/UI/Internal/ParentalGate/ICorrectStarColorValidator.hpp"

namespace Quibblo::Trellin::UI::Internal::ParentalGate {

class SelectionState {
 public:
  static constexpr int RequiredCorrectAnswersCount = 3;

  void Reset(std::shared_ptr<const ICorrectStarColorValidator> validator);
  SelectionResultType Select(StarColor starColor);

  int Count() const { return count_; }
  bool IsClosed() const { return isClosed_; }
  const std::shared_ptr<const ICorrectStarColorValidator>& Validator() const { return correctStarColorValidator_; }

 private:
  std::shared_ptr<const ICorrectStarColorValidator> correctStarColorValidator_;
  int count_ = 0;
  bool isClosed_ = false;
};

}  // namespace Quibblo::Trellin::UI::Internal::ParentalGate
