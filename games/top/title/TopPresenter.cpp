/*
 * Wires the title screen's buttons at start and sends the player on once the title music has
 * faded. The play button works in two steps joined by fadeOutSubject_: the first starts the fade,
 * the second subscribes to its end and then loads a random game scene. The settings button
 * presents the parental gate, and passing it fades the music before the settings scene loads.
 */
#include "games/top/title/TopPresenter.hpp"

#include "engine/core/Log.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/ShellFramework.hpp"

namespace Quibblo::Title::Presenter {
namespace {

namespace ShellFramework = Quibblo::Top::ShellFramework;
using Quibblo::Top::SceneManager;

// The coroutine keeps its own shared_ptr, so the subject outlives the presenter if that goes away
// mid-fade.
puddle::Task<void> FadeThenSignal(std::shared_ptr<puddle::ReplaySubject<puddle::Unit>> subject) {
  co_await ShellFramework::FadeOutBGMAsync(30);
  subject->OnNext(puddle::Unit{});
  subject->OnCompleted();
}

puddle::Task<void> FadeThenOpenSettings() {
  co_await ShellFramework::FadeOutBGMAsync(30);
  if (auto manager = SceneManager::Instance()) manager->LoadScene("TopSettings");
}

}  // namespace

void TopPresenter::Start() {
  puddle::Ref<TopPresenter> self(this);
  if (!PlayButton || !SettingsButton || !ParentalGatePanel) {
    puddle::Log::Error("TopPresenter on '" + Owner().Path() + "' needs PlayButton, SettingsButton and ParentalGatePanel.");
    return;
  }
  // First() limits this to one fade; another would replace fadeOutSubject_ while a tap may be
  // waiting on the old one.
  PlayButton->WillTapAsObservable()
      .First()
      .Subscribe([self](const puddle::Unit&) {
        if (auto* p = self.Get()) p->PrepareLoadGameScene();
      })
      .AddTo(*this);
  PlayButton->OnTapAsObservable()
      .First()
      .Subscribe([self](const puddle::Unit&) {
        if (auto* p = self.Get()) p->OnClickPlayButton();
      })
      .AddTo(*this);
  SettingsButton->OnTapAsObservable()
      .ThrottleFirst(1.0)
      .Subscribe([self](const puddle::Unit&) {
        if (auto* p = self.Get()) p->OnClickSettingsButton();
      })
      .AddTo(*this);
  ParentalGatePanel->OnPassThroughAsObservable()
      .ThrottleFirst(1.0)
      .Subscribe([self](const auto&) {
        if (auto* p = self.Get()) p->OnSuccessParentalGate();
      })
      .AddTo(*this);
}

void TopPresenter::PrepareLoadGameScene() {
  // The subject must exist before the tap handler looks for it. Its buffer of one lets a tap that
  // comes after the fade still receive the signal.
  fadeOutSubject_ = std::make_shared<puddle::ReplaySubject<puddle::Unit>>(1);
  FadeThenSignal(fadeOutSubject_).Forget();
}

void TopPresenter::OnClickPlayButton() {
  auto start = [] {
    if (auto manager = SceneManager::Instance()) manager->LoadRandomGameScene();
  };
  // No fade was prepared, so there is nothing to wait for and the scene loads at once.
  if (!fadeOutSubject_) {
    start();
    return;
  }
  fadeOutSubject_->AsObservable().First().Subscribe([start](const puddle::Unit&) { start(); }).AddTo(*this);
}

void TopPresenter::OnClickSettingsButton() { ParentalGatePanel->Present(); }

void TopPresenter::OnSuccessParentalGate() { FadeThenOpenSettings().Forget(); }

}  // namespace Quibblo::Title::Presenter
