/*
 * Gives each framework test its own folders and clean global state, and lets it run asynchronous
 * work by stepping the engine by hand. A test writes JSON assets into the content folder, where
 * the catalog indexes them, starts a task, and steps frames until it completes. The store,
 * registry, scene map, prevention count and message broker are shared by the whole process, so the
 * fixture resets them both before and after a test.
 */
#pragma once
// A small engine for framework tests: an Engine, a Catalog over a scratch folder, a fresh
// persistent data folder, and the framework's process-wide state reset between tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/rx/MessageBroker.hpp"
#include "engine/task/Task.hpp"
#include "trellin/Component/EventPreventer.hpp"
#include "trellin/Core/PersistentData.hpp"
#include "trellin/Core/SceneLoader.hpp"
#include "trellin/Core/ServiceContainer.hpp"
#include "trellin/TrellinTypes.hpp"

namespace trellin_test {

namespace fs = std::filesystem;

inline fs::path MakeScratchFolder(const std::string& name) {
  // Seeded once per process and advanced on each call, so that tests running in parallel processes
  // get different folders.
  static std::mt19937_64 rng{std::random_device{}()};
  fs::path dir = fs::temp_directory_path() / ("trellin-test-" + name + "-" + std::to_string(rng()));
  fs::create_directories(dir);
  return dir;
}

inline void WriteText(const fs::path& path, const std::string& text) {
  // The fixture does not create the data folder, so the first write to the store's file has to.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string ReadText(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, so a search in the result simply finds
  // nothing.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void ResetFrameworkState() {
  Quibblo::Trellin::PersistentData::SetCurrent(nullptr);
  Quibblo::Trellin::ServiceContainer::SetCurrent(nullptr);
  Quibblo::Trellin::SceneLoader::LoadedSceneInstances().clear();
  Quibblo::Trellin::EventPreventer::ResetPrevention();
  puddle::MessageBroker::Default().Clear();
}

// Captures log lines of at least `level` while alive.
class LogCapture {
 public:
  explicit LogCapture(puddle::LogLevel level = puddle::LogLevel::Warning) {
    // The sink keeps a pointer to this object, so the object must stay where it was built until
    // the destructor resets the sink.
    puddle::Log::SetSink([this, level](puddle::LogLevel l, std::string_view m) {
      if (l >= level) lines.emplace_back(m);
    });
  }
  ~LogCapture() { puddle::Log::ResetSink(); }
  bool Contains(const std::string& part) const {
    for (const auto& l : lines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;
};

class FrameworkTest : public ::testing::Test {
 protected:
  FrameworkTest() {
    Quibblo::Trellin::RegisterTrellinTypes();
    // Clears whatever earlier code in the process left behind, before the new data path is set.
    ResetFrameworkState();
    scratch = MakeScratchFolder("fw");
    dataFolder = scratch / "data";
    contentFolder = scratch / "content";
    fs::create_directories(contentFolder);
    Quibblo::Trellin::PersistentData::SetPersistentDataPath(dataFolder);
  }
  ~FrameworkTest() override {
    // The engine and the catalog are members, so they still exist while the shared state lets go
    // of its objects.
    ResetFrameworkState();
    std::error_code ec;
    // The overload with an error code reports failure without throwing, since an exception leaving
    // a destructor would end the process.
    fs::remove_all(scratch, ec);
  }

  fs::path DataFile() const { return dataFolder / "persistentdata.json"; }

  // Adds a document to the catalog's folder and indexes it.
  void AddContent(const std::string& fileName, const std::string& text) {
    WriteText(contentFolder / fileName, text);
    catalog.AddFile(contentFolder / fileName);
  }
  void AddScene(const std::string& name, const std::string& objects = R"([{"name": "Root"}])") {
    // The name and the objects go into the JSON unescaped, so a name must not contain quotes or
    // backslashes.
    AddContent(name + ".scene.json", R"({"name": ")" + name + R"(", "objects": )" + objects + "}");
  }

  // Steps frames until the task has finished (at most `maxFrames`).
  template <class T>
  void RunUntilDone(const puddle::Task<T>& task, int maxFrames = 120) {
    // A task that is already complete steps no frame. The default limit of 120 frames stands for 2
    // s of engine time.
    for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) engine.Step(1.0f / 60.0f);
    ASSERT_TRUE(task.IsCompleted()) << "the task did not finish within " << maxFrames << " frames";
  }

  puddle::Engine engine;
  puddle::Catalog catalog;
  fs::path scratch, dataFolder, contentFolder;
};

}  // namespace trellin_test
