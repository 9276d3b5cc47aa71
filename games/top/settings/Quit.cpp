#include "games/top/settings/Quit.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/ShellFramework.hpp"

namespace Quibblo::Top {

namespace {

puddle::Platform* CurrentPlatform() { return puddle::Engine::HasCurrent() ? puddle::Engine::Current().GetPlatform() : nullptr; }

}  // namespace

void Quit::Start() {
  if (!parentalGatePanel) return;
  puddle::Ref<Quit> self(this);
  parentalGatePanel->OnPassThroughAsObservable()
      .Subscribe([self](const auto&) {
        if (auto* q = self.Get()) q->OnClickQuitButton();
      })
      .AddTo(*this);
}

void Quit::Update() {
  // Presented a frame after the key: in the key's own frame the new gate's back-key handler would
  // take the same press as the gate's close.
  if (presentGate_) {
    presentGate_ = false;
    if (auto* gate = parentalGatePanel.Get()) gate->Present();
    return;
  }
  puddle::Platform* platform = CurrentPlatform();
  const bool kiosk = platform != nullptr && platform->Kiosk();
  const bool closePressed = platform != nullptr && platform->TakeCloseRequest();
  if (!puddle::Input::GetKeyDown(puddle::Key::Escape) && !closePressed) return;
  auto manager = SceneManager::Instance();
  if (manager && manager->menuStatus == SceneManager::MenuStatus::Open) return;
  if (ShellFramework::IsParentalGateVisible()) return;
  if (SceneManager::IsUnderCurtain(Owner())) return;
  if (!kiosk) {
    OnClickQuitButton();
    return;
  }
  // A child alone with the device must not end the game by accident: a grown-up passes the gate.
  presentGate_ = parentalGatePanel.Get() != nullptr;
}

void Quit::OnClickQuitButton() {
  // Nothing is pending: the store is written when it changes, so ending here loses nothing.
  puddle::Debug::Log("Quit");
  puddle::Engine::Current().RequestQuit(0);
}

}  // namespace Quibblo::Top
