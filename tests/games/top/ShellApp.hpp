#pragma once
// The real shell, headless, in the test process: every type and content kind the shell needs,
// the shipped content, the
// start hooks, then the launcher. Taps go through the event system at the object's screen point.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameTypes.hpp"
#include "engine/audio/AudioFrameHook.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/automation/AutomationHooks.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/rx/MessageBroker.hpp"
#include "engine/ui/UiTypes.hpp"
#include "games/top/DisableAnalytics.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/automation/ShellAutomation.hpp"
#include "tests/engine/support/TempDir.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Core/PersistentData.hpp"
#include "trellin/Core/SceneLoader.hpp"
#include "trellin/Core/ServiceContainer.hpp"
#include "trellin/UI/ParentalGatePanel.hpp"

namespace Quibblo::Top::testing {

// A file's whole content, byte for byte (empty when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ShellApp {
 public:
  // `dataDir` holds the persistent file; two apps on one folder are a first and a second start.
  // `screen` sets the screen size (the reference 1278x2048 by default). The games named in
  // `realGames` keep their shipped scenes; every other game is a stand-in.
  explicit ShellApp(const std::filesystem::path& dataDir, uint64_t seed = 5, puddle::PlatformOptions screen = {},
                    const std::vector<std::string>& realGames = {}) {
    RegisterEverythingOnce();
    puddle::Random::InitState(seed);
    Quibblo::Trellin::PersistentData::SetCurrent(nullptr);
    Quibblo::Trellin::ServiceContainer::SetCurrent(nullptr);
    Quibblo::Trellin::PersistentData::SetPersistentDataPath(dataDir);
    Quibblo::Trellin::EventPreventer::ResetPrevention();
    Quibblo::Trellin::SceneLoader::LoadedSceneInstances().clear();
    for (int i = 1; i <= 18; ++i) {
      std::string name = (i < 10 ? "Game0" : "Game") + std::to_string(i);
      if (std::find(realGames.begin(), realGames.end(), name) != realGames.end()) continue;
      // A camera, as every game has: the screen fitting of the menu and the curtain sizes it.
      games_.Write(
          name + ".scene.json",
          R"({"objects":[{"name":")" + name +
              R"(Stage"},{"name":"Main Camera","components":[{"type":"puddle.Camera","fields":{"orthographicSize":10.24}}]}]})");
    }
    platform_ = std::make_unique<puddle::HeadlessPlatform>(screen);
    platform_->SetPersistentDataPath(dataDir);
    engine_ = std::make_unique<puddle::Engine>();
    engine_->SetPlatform(platform_.get());
    catalog_ = std::make_unique<puddle::Catalog>();
    slime::RegisterGameCatalogKinds(*catalog_);
    catalog_->AddRoot(SLIME_CONTENT_SOURCE_DIR);
    catalog_->AddRoot(SLIME_CONTENT_BAKED_DIR);
    // Stand-ins last, so they win: these tests are about the shell, not about the mini-games.
    puddle::Log::SetMinimumLevel(puddle::LogLevel::Error);
    catalog_->AddRoot(games_.Path());
    puddle::Log::SetMinimumLevel(puddle::LogLevel::Info);
    puddle::AttachAudioToEngine();
    // The settings container; the mini-games' master data only when a real game plays (as the app
    // preloads it, the sounds they name made ready when first used), since the stand-ins need none.
    {
      puddle::Catalog::DeferredPreparation deferred(*catalog_);
      if (catalog_->Contains("SettingContainer")) catalog_->LoadAssetObject("SettingContainer");
      if (!realGames.empty() && catalog_->Contains("MasterDataContainer")) catalog_->LoadAssetObject("MasterDataContainer");
    }
    SceneManager::Initialize();
    DisableAnalytics::OnRuntimeMethodLoad();
    catalog_->LoadScene("Launcher", puddle::LoadSceneMode::Single);
  }
  ~ShellApp() {
    catalog_.reset();
    engine_.reset();
    Quibblo::Trellin::PersistentData::SetCurrent(nullptr);
    Quibblo::Trellin::ServiceContainer::SetCurrent(nullptr);
    puddle::MessageBroker::Default().Clear();
    puddle::Debug::SetLogEnabled(true);
    puddle::Input::Reset();
    puddle::Screen::SetSize(1278, 2048);
  }

  puddle::Engine& Engine() { return *engine_; }
  puddle::Catalog& Catalog() { return *catalog_; }
  puddle::HeadlessPlatform& Platform() { return *platform_; }
  SceneManager& Manager() { return *SceneManager::Instance(); }

  void Frames(int n) { engine_->StepFrames(n); }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

  std::string Scene() const {
    puddle::Scene* s = engine_->ActiveScene();
    return s ? s->Address() : std::string();
  }
  // An object by path from a root of any open scene (the surviving scene included), or by an
  // automation name ("ParentalGate.CorrectStar").
  puddle::SceneObject* Find(const std::string& path) const {
    std::vector<puddle::Scene*> scenes = engine_->Scenes();
    scenes.push_back(&engine_->PersistentScene());
    for (puddle::Scene* s : scenes) {
      if (puddle::SceneObject* o = s->Find(path)) return o;
    }
    auto& resolve = puddle::AutomationHooks::ResolveObject();
    return resolve ? resolve(path) : nullptr;
  }
  bool Active(const std::string& path) const {
    puddle::SceneObject* o = Find(path);
    return o && o->ActiveInHierarchy();
  }
  // Presses and releases a finger on the object over two frames; false when it is not on screen.
  bool Tap(const std::string& path) {
    puddle::SceneObject* o = Find(path);
    if (!o) return false;
    auto at = puddle::AutomationHooks::ScreenPointOf()(*o);
    if (!at) return false;
    puddle::Input::InjectFingerDown(0, *at);
    Frames(1);
    puddle::Input::InjectFingerUp(0, *at);
    Frames(1);
    return true;
  }
  void PressEscape() {
    puddle::Input::InjectKey(puddle::Key::Escape, true);
    Frames(1);
    puddle::Input::InjectKey(puddle::Key::Escape, false);
    Frames(1);
  }
  // Passes the shown gate as a grown-up would.
  void PassGate() {
    for (int i = 0; i < 3; ++i) {
      Tap("ParentalGate.CorrectStar");
      Frames(30);
    }
  }
  // From a first start: the notice confirmed, the title shown.
  void ToTitle() {
    Frames(30);
    if (Scene() == "Title") {
      Tap("Canvas/LoadButton");
      Frames(60);
    }
  }

 private:
  static void RegisterEverythingOnce() {
    static bool done = [] {
      slime::RegisterGameTypes();  // the app's own registration and automation hooks
      puddle::InstallRenderAutomationHooks();
      puddle::InstallUiAutomationHooks();
      InstallShellAutomation();
      return true;
    }();
    (void)done;
  }

  puddle::testing::TempDir games_;
  std::unique_ptr<puddle::HeadlessPlatform> platform_;
  std::unique_ptr<puddle::Engine> engine_;
  std::unique_ptr<puddle::Catalog> catalog_;
};

}  // namespace Quibblo::Top::testing
