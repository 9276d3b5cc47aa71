/*
 * Splits a scene change over two events of one button: the will-tap starts the music fade and the
 * tap requests the load, with fadeOutSubject_ as the link between them. The subject replays its
 * one signal, so the order does not matter: a tap after the fade loads at once, and a tap during
 * it loads when the fade ends.
 */
#include "games/top/settings/CustomLoadSceneButton.hpp"

#include "engine/core/Log.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/ShellFramework.hpp"

namespace Quibblo::Top {
namespace {

// The subject is shared by value, so the running fade can still signal after the button replaces
// or drops its own pointer.
puddle::Task<void> FadeThenSignal(std::shared_ptr<puddle::ReplaySubject<puddle::Unit>> subject) {
  co_await ShellFramework::FadeOutBGMAsync(30);
  subject->OnNext(puddle::Unit{});
  subject->OnCompleted();
}

}  // namespace

void CustomLoadSceneButton::Start() {
  if (!Btn) {
    puddle::Log::Error("CustomLoadSceneButton on '" + Owner().Path() + "' has no Btn set.");
    return;
  }
  puddle::Ref<CustomLoadSceneButton> self(this);
  Btn->WillTapAsObservable()
      .ThrottleFirst(1.0)
      .Subscribe([self](const puddle::Unit&) {
        if (auto* b = self.Get()) b->PrepareForLoadingScene();
      })
      .AddTo(*this);
  Btn->OnTapAsObservable()
      .ThrottleFirst(1.0)
      .Subscribe([self](const puddle::Unit&) {
        if (auto* b = self.Get()) b->OnClickButton();
      })
      .AddTo(*this);
}

void CustomLoadSceneButton::PrepareForLoadingScene() {
  if (!FadeOutBGM) return;
  // Each fade gets a new subject, because the old one would replay its finished signal and start
  // the load before this fade ends.
  fadeOutSubject_ = std::make_shared<puddle::ReplaySubject<puddle::Unit>>(1);
  FadeThenSignal(fadeOutSubject_).Forget();
}

void CustomLoadSceneButton::OnClickButton() {
  // The name is copied, so a deferred load does not read this component.
  std::string sceneName = SceneName;
  auto load = [sceneName] {
    if (auto manager = SceneManager::Instance()) manager->LoadScene(sceneName);
  };
  if (!FadeOutBGM) {
    load();
    return;
  }
  // Without a prior will-tap there is no fade to wait for; the change goes ahead at once rather
  // than leaving the child on a button that does nothing.
  if (!fadeOutSubject_) {
    load();
    return;
  }
  fadeOutSubject_->AsObservable().First().Subscribe([load](const puddle::Unit&) { load(); }).AddTo(*this);
}

}  // namespace Quibblo::Top
