// Scene and layout documents: built as the catalog builds them (every engine component type
// registered), woken, then unloaded. A few layouts are in the catalog, one of them in itself, so
// that inputs can instance them and run into loops.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AnimationContent.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/content/Document.hpp"
#include "engine/content/JsonText.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/samples/SampleTypes.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/ui/UiTypes.hpp"
#include "trellin/TrellinTypes.hpp"
#include "trellin/UI/TrellinUiTypes.hpp"

namespace {

// The set-up shared by all inputs: registered types, a folder of layouts and the engine, built
// once because repeating it for each input would be slow.
struct World {
  World() {
    puddle::Log::SetMinimumLevel(puddle::LogLevel::Off);
    puddle::RegisterSampleTypes();
    puddle::RegisterRenderTypes();
    puddle::RegisterUiTypes();
    puddle::RegisterAnimationTypes();
    puddle::RegisterAudioTypes();
    puddle::RegisterPhysicsTypes();
    Quibblo::Trellin::RegisterTrellinTypes();
    Quibblo::Trellin::UI::RegisterTrellinUiTypes();
    // The process id keeps fuzzers running side by side out of each other's folders.
    folder = std::filesystem::temp_directory_path() / ("puddle-fuzz-document-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // A function given to atexit cannot capture, so the path is kept in a static. It is
    // initialised before the handler is registered, and is therefore still alive when the handler
    // runs.
    static std::filesystem::path removeAtExit = folder;
    std::atexit([] {
      // The error code form reports a failure without throwing; an exception leaving an exit
      // handler would end the process.
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    Write("Slime.layout.json",
          R"({"objects":[{"name":"Slime","components":[{"type":"puddle.SpriteRenderer"}],"children":[{"name":"Body"}]}]})");
    Write("Loop.layout.json", R"({"objects":[{"name":"Loop","children":[{"layout":"Loop"}]}]})");
    // A longer loop than the one above: Ping holds Pong, which holds Ping again.
    Write("Ping.layout.json", R"({"objects":[{"name":"Ping","children":[{"layout":"Pong"}]}]})");
    Write("Pong.layout.json", R"({"objects":[{"layout":"Ping"}]})");
    Write("Input.scene.json", "{\"objects\":[]}");
    catalog.AddRoot(folder);
    catalog.SetFailureHandler(nullptr);
  }
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // catalog gets the folder.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

  std::filesystem::path folder;
  puddle::Engine engine;
  puddle::Catalog catalog;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Never destroyed: the engine must not outlive the engine's own statics at exit.
  static World& world = *new World;
  puddle::Json document;
  try {
    document = puddle::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const puddle::JsonTextException&) {
    // Leaves before a scene exists, so there is nothing to unload.
    return 0;
  }
  puddle::Scene& scene = world.engine.CreateScene("Input");
  world.engine.SetActiveScene(&scene);
  {
    // The inner block ends the builder's life before its scene is unloaded.
    puddle::DocumentBuilder builder("Input.scene.json", &world.catalog, "Input");
    try {
      builder.Build(document, &scene, nullptr);
      builder.Activate();
      world.engine.Step(1.0f / 60.0f);
    } catch (const std::exception&) {
    }
  }
  // Outside the try, so a document that fails halfway is unloaded too and its scene does not pile
  // up over many inputs.
  world.engine.UnloadScene(&scene);
  // One more frame runs with the scene gone, within the same input, so that a crash after
  // unloading is blamed on the document that caused it.
  world.engine.Step(1.0f / 60.0f);
  return 0;
}
