#pragma once
// A pointer-down stream source: each pointer down that the event system sends to this object
// becomes one item. Views subscribe to it instead of implementing the handler themselves.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace Quibblo::Common {

class ObservablePointerDownTrigger : public puddle::Component, public puddle::IPointerDownHandler {
 public:
  static constexpr const char* kTypeName = "Quibblo.Common.ObservablePointerDownTrigger";

  puddle::Observable<puddle::Unit> OnPointerDownAsObservable() const { return subject_.AsObservable(); }
  void OnPointerDown(puddle::PointerEventData&) override { subject_.OnNext(puddle::Unit{}); }

 protected:
  void OnDestroy() override { subject_.OnCompleted(); }

 private:
  puddle::Subject<puddle::Unit> subject_;
};

}  // namespace Quibblo::Common
