/*
 * Builds the configuration for the application loop and does the process-wide registrations on the
 * way. Types, the platform backend and the automation hooks are registered at once, while the
 * function runs. Catalog kinds, audio, the scene manager and the last start-up call are stored as
 * callbacks instead, for the loop to run later.
 */
#include "app/GameApplication.hpp"

#include "app/ContentLocation.hpp"
#include "app/GameTypes.hpp"
#include "engine/audio/AudioFrameHook.hpp"
#include "engine/content/Catalog.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPlatform.hpp"
#else
#include "engine/platform/sdl/SdlPlatform.hpp"
#endif
#include "engine/render/RenderTypes.hpp"
#include "engine/ui/UiTypes.hpp"
#include "games/top/DisableAnalytics.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/automation/ShellAutomation.hpp"

namespace slime {

puddle::ApplicationConfig PrepareGameApplication() {
  puddle::ApplicationConfig config;
  config.name = "slime-parade";
  config.title = "スライムパレード — Slime Parade";
  config.version = SLIME_VERSION;
  config.iconFile = "icon/window.png";
  config.alreadyRunningMessage = "スライムパレードは もう ひらいています。\nSlime Parade is already running.";
#ifdef __EMSCRIPTEN__
  // The page packs its content at these two folders of its file system (cmake/WebBuild.cmake).
  config.contentRoots = {"/content", "/baked"};
#else
  // An empty list from the search is passed on as it is; nothing here checks that content was
  // found.
  config.contentRoots = FindContentRoots(RunningExecutableDir());
#endif
#ifndef NDEBUG
  config.developmentBuild = true;
#endif
  RegisterGameTypes();
#ifdef __EMSCRIPTEN__
  puddle::RegisterWebPlatform();
  config.windowBackend = "web";
#else
  puddle::RegisterSdlPlatform();
#endif
  puddle::InstallRenderAutomationHooks();
  puddle::InstallUiAutomationHooks();
  Quibblo::Top::InstallShellAutomation();
  // Catalog::Current() is looked up when the callback runs, so no catalog has to exist while the
  // configuration is being built.
  config.catalogSetup.push_back([] { RegisterGameCatalogKinds(puddle::Catalog::Current()); });
  config.beforeFirstScene.push_back([] { puddle::StartAudio(); });
  config.beforeFirstScene.push_back([] { Quibblo::Top::SceneManager::Initialize(); });
  config.beforeFirstScene.push_back([] { DisableAnalytics::OnRuntimeMethodLoad(); });
  return config;
}

}  // namespace slime
