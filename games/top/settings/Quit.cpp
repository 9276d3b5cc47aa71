#include "games/top/settings/Quit.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/ShellFramework.hpp"

namespace Quibblo::Top {

void Quit::Update() {
  if (!puddle::Input::GetKeyDown(puddle::Key::Escape)) return;
  auto manager = SceneManager::Instance();
  if (manager && manager->menuStatus == SceneManager::MenuStatus::Open) return;
  if (ShellFramework::IsParentalGateVisible()) return;
  if (SceneManager::IsUnderCurtain(Owner())) return;
  OnClickQuitButton();
}

void Quit::OnClickQuitButton() {
  // Nothing is pending: the store is written when it changes, so ending here loses nothing.
  puddle::Debug::Log("Quit");
  puddle::Engine::Current().RequestQuit(0);
}

}  // namespace Quibblo::Top
