#pragma once
// A small world for the scene manager's tests: an engine with audio, a catalog over a temporary
// folder of tiny scenes (every scene name the shell knows, each one object), a header menu layout
// with its tagged panel, and three short music clips.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioFrameHook.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/rx/MessageBroker.hpp"
#include "tests/engine/audio/AudioTestClips.hpp"
#include "tests/engine/support/TempDir.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Core/PersistentData.hpp"
#include "trellin/Core/ServiceContainer.hpp"

namespace Quibblo::Top::testing {

inline std::string MarkerScene(const std::string& name) { return R"({"objects":[{"name":")" + name + R"(Marker"}]})"; }

class ShellTestWorld {
 public:
  // `games` lists the game scenes that exist in this world's catalog.
  explicit ShellTestWorld(std::vector<std::string> games = {"Game01", "Game02"}) {
    puddle::Random::InitState(7);
    for (const char* name : {"Launcher", "Title", "Top", "TopSettings", "FAQ", "License", "PrivacyPolicy", "Terms",
                             "TimerSettings", "Tokushohou", "TopParent", "TopSound", "AddCurtain"}) {
      dir_.Write(std::string(name) + ".scene.json", MarkerScene(name));
    }
    for (const auto& game : games) dir_.Write(game + ".scene.json", MarkerScene(game));
    // The expanded panel carries the tag and is active only while the menu is open.
    dir_.Write("MenuCanvas.layout.json", R"({"objects":[{"name":"MenuCanvas","children":[
      {"name":"MenuButton"},
      {"name":"Panel","tag":"MenuCanvas","active":false}]}]})");
    auto wav =
        puddle::testclips::MakeWav({puddle::testclips::WavEncoding::Pcm16, 1, 22050}, puddle::testclips::Sine(440, 0.5, 22050));
    for (const char* clip : {"BGM_Top", "BGM_Game", "BGM_Game2"}) WriteBytes(std::string("audio/") + clip + ".wav", wav);

    // Every world starts without a store or registry of its own, on a data folder of its own.
    Quibblo::Trellin::PersistentData::SetCurrent(nullptr);
    Quibblo::Trellin::ServiceContainer::SetCurrent(nullptr);
    Quibblo::Trellin::PersistentData::SetPersistentDataPath(dir_.Path() / "data");
    Quibblo::Trellin::EventPreventer::ResetPrevention();
    engine_ = std::make_unique<puddle::Engine>();
    catalog_ = std::make_unique<puddle::Catalog>();
    puddle::RegisterAudioCatalogKinds(*catalog_);
    catalog_->AddRoot(dir_.Path());
    puddle::AttachAudioToEngine();
  }
  ~ShellTestWorld() {
    catalog_.reset();
    engine_.reset();
    Quibblo::Trellin::PersistentData::SetCurrent(nullptr);
    Quibblo::Trellin::ServiceContainer::SetCurrent(nullptr);
    puddle::MessageBroker::Default().Clear();
    puddle::Debug::SetLogEnabled(true);
  }

  puddle::Engine& Engine() { return *engine_; }
  puddle::Catalog& Catalog() { return *catalog_; }
  const std::filesystem::path& Folder() const { return dir_.Path(); }

  // The address of the active scene ("" when none).
  std::string ActiveScene() const {
    puddle::Scene* s = engine_->ActiveScene();
    return s ? s->Address() : std::string();
  }
  bool SceneOpen(const std::string& address) const {
    for (puddle::Scene* s : engine_->Scenes()) {
      if (s->Address() == address) return true;
    }
    return false;
  }

 private:
  void WriteBytes(const std::string& name, const std::vector<std::byte>& bytes) {
    auto p = dir_.Path() / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  puddle::testing::TempDir dir_;
  std::unique_ptr<puddle::Engine> engine_;
  std::unique_ptr<puddle::Catalog> catalog_;
};

}  // namespace Quibblo::Top::testing
