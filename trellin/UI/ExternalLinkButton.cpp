/*
 * Ties each tap to one gate presentation by number. Awake wires three subscriptions: the tap
 * handler presents the gate and stores its count, the pass handler opens the page only while the
 * stored count equals the gate's, and the fail handler drops the wait. They share
 * awaitedPresentation_, where -1 means that no pass is awaited. OpenPage then checks the address
 * and the platform before it hands the address over.
 */
#include "trellin/UI/ExternalLinkButton.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/platform/Platform.hpp"

namespace Quibblo::Trellin::UI {

void ExternalLinkButton::Bind(puddle::Binder<ExternalLinkButton>& b) {
  b.Field("basicButton", &ExternalLinkButton::basicButton);
  b.Field("parentalGatePanel", &ExternalLinkButton::parentalGatePanel);
  b.Field("url", &ExternalLinkButton::url);
}

bool ExternalLinkButton::IsOpenableAddress(const std::string& address) { return puddle::HttpClient::IsFetchableAddress(address); }

void ExternalLinkButton::Awake() {
  // An assigned basicButton wins; the lookup on the same object is only a fallback.
  if (!basicButton) basicButton = Owner().GetComponent<BasicButton>();
  auto* button = basicButton.Get();
  auto* gate = parentalGatePanel.Get();
  if (!button || !gate) {
    puddle::Log::Warning("ExternalLinkButton on '" + Owner().Path() + "' needs its basicButton and parentalGatePanel.");
    return;
  }
  button->OnTapAsObservable()
      .ThrottleFirst(1.0)
      .Subscribe([this](const puddle::Unit&) {
        auto* g = parentalGatePanel.Get();
        if (!g) return;
        g->Present();
        // Read after Present, because the pass handler compares it with the count current at that
        // time: with 4 stored here, a pass arriving when the count is 5 opens nothing.
        awaitedPresentation_ = g->PresentationCount();
      })
      .AddTo(*this);
  gate->OnPassThroughAsObservable()
      .Subscribe([this](const puddle::Unit&) {
        auto* g = parentalGatePanel.Get();
        if (!g || awaitedPresentation_ != g->PresentationCount()) return;
        awaitedPresentation_ = -1;  // one page per pass
        OpenPage();
      })
      .AddTo(*this);
  gate->OnFailAsObservable().Subscribe([this](const puddle::Unit&) { awaitedPresentation_ = -1; }).AddTo(*this);
}

void ExternalLinkButton::OpenPage() {
  if (!IsOpenableAddress(url)) {
    puddle::Log::Warning("ExternalLinkButton refused to open '" + url + "': only http and https pages are opened.");
    return;
  }
  puddle::Platform* platform = puddle::Engine::HasCurrent() ? puddle::Engine::Current().GetPlatform() : nullptr;
  if (!platform) {
    puddle::Log::Warning("ExternalLinkButton: no platform to open " + url);
    return;
  }
  platform->OpenUrl(url);
}

}  // namespace Quibblo::Trellin::UI
