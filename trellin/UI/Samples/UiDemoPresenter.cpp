/*
 * Connects two demo buttons to a scene change and to the parental gate, and counts the gate's
 * results in a status text. All subscriptions are made once in Start and tied to this component,
 * and missing references just leave their part unwired.
 */
#include "trellin/UI/Samples/UiDemoPresenter.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "trellin/Core/SceneLoader.hpp"

namespace Quibblo::Trellin::UI::Samples {

void UiDemoPresenter::Bind(puddle::Binder<UiDemoPresenter>& b) {
  b.Field("curtainButton", &UiDemoPresenter::curtainButton);
  b.Field("gateButton", &UiDemoPresenter::gateButton);
  b.Field("parentalGatePanel", &UiDemoPresenter::parentalGatePanel);
  b.Field("statusText", &UiDemoPresenter::statusText);
  b.Field("nextSceneName", &UiDemoPresenter::nextSceneName);
}

void UiDemoPresenter::Start() {
  if (auto* button = curtainButton.Get()) {
    // After a tap gets through, further taps within one second are dropped, so a double tap starts
    // one load.
    button->OnTapAsObservable()
        .ThrottleFirst(1.0)
        .Subscribe([this](const puddle::Unit&) {
          if (!nextSceneName.empty()) SceneLoader::Load(nextSceneName);
        })
        .AddTo(*this);
  }
  auto* gate = parentalGatePanel.Get();
  if (auto* button = gateButton.Get(); button && gate) {
    button->OnTapAsObservable()
        .ThrottleFirst(1.0)
        .Subscribe([this](const puddle::Unit&) {
          // Looked up again at tap time, since the gate may have gone since Start.
          if (auto* g = parentalGatePanel.Get()) g->Present();
        })
        .AddTo(*this);
  }
  if (gate) {
    gate->OnPassThroughAsObservable()
        .Subscribe([this](const puddle::Unit&) {
          // Counted before the text is built, so the first pass shows "PASS 1".
          ++passes_;
          ShowStatus("PASS " + std::to_string(passes_));
        })
        .AddTo(*this);
    gate->OnFailAsObservable()
        .Subscribe([this](const puddle::Unit&) {
          ++fails_;
          ShowStatus("FAIL " + std::to_string(fails_));
        })
        .AddTo(*this);
  }
}

void UiDemoPresenter::ShowStatus(const std::string& text) {
  if (auto* t = statusText.Get()) t->SetText(text);
}

}  // namespace Quibblo::Trellin::UI::Samples
