#include "tools/soak/SoakRun.hpp"

#include <cstdio>
#include <map>
#include <memory>

#include "app/GameApplication.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "games/top/SceneManager.hpp"
#include "tools/soak/RandomPlayer.hpp"

namespace slime::soak {

namespace {

std::string ActiveSceneName() {
  puddle::Scene* scene = puddle::Engine::Current().ActiveScene();
  return scene ? scene->Name() : "-";
}

struct SoakState {
  explicit SoakState(RandomPlayerOptions options) : player(std::move(options)) {}
  RandomPlayer player;
  long long frames = 0;
  long long sampleEvery = 300;
  std::string enter;  // the scene to open once the launcher has opened its own
  bool entered = false;
  long long returnAfter = 120;
  long long awayFrames = 0;
  std::map<std::string, long long> framesByScene;
};

// Opens the scene as the shell opens one (the scene manager's LoadScene: its music, its kind, the
// header menu over games), once the boot has opened the first scene; and again whenever play has
// been away from it for `returnAfter` frames, so that a game's soak is mostly spent in the game.
void KeepToTheEnteredScene(SoakState& state) {
  if (state.enter.empty()) return;
  std::string scene = ActiveSceneName();
  if (!state.entered) {
    if (scene == "-" || scene == "Launcher") return;
    state.entered = true;
  } else if (scene == state.enter || state.returnAfter <= 0 || ++state.awayFrames < state.returnAfter) {
    if (scene == state.enter) state.awayFrames = 0;
    return;
  }
  state.awayFrames = 0;
  if (scene == state.enter) return;
  if (auto manager = Quibblo::Top::SceneManager::Instance()) manager->LoadScene(state.enter);
}

// Takes "--name VALUE" out of `args`; false when it is not there.
bool TakeOption(std::vector<std::string>& args, const std::string& name, std::string& value) {
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != name) continue;
    value = args[i + 1];
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    return true;
  }
  return false;
}

}  // namespace

int RunSoakInThisProcess(const std::string& program, std::vector<std::string> args) {
  RandomPlayerOptions options;
  std::string value, enter;
  long long sampleEvery = 300, returnAfter = 120;
  try {
    if (TakeOption(args, "--soak-seed", value)) options.seed = std::stoull(value);
    if (TakeOption(args, "--sample-every", value)) sampleEvery = std::max(1LL, std::stoll(value));
    TakeOption(args, "--enter", enter);
    if (TakeOption(args, "--return-after", value)) returnAfter = std::stoll(value);
  } catch (const std::exception&) {
    std::fprintf(stderr, "%s: --soak-seed and --sample-every take numbers\n", program.c_str());
    return 2;
  }
  auto state = std::make_shared<SoakState>(options);
  state->sampleEvery = sampleEvery;
  state->enter = enter;
  state->returnAfter = returnAfter;

  puddle::ApplicationConfig config = PrepareGameApplication();
  config.beforeFirstScene.push_back([state] {
    puddle::Engine::Current().AddPhaseHook(puddle::EnginePhase::EndOfFrame, "soak player", [state] {
      ++state->frames;
      ++state->framesByScene[ActiveSceneName()];
      if (state->frames == 1 || state->frames % state->sampleEvery == 0) {
        std::printf("soak-sample frame=%lld objects=%zu scene=%s\n", state->frames, puddle::Object::LiveObjectCount(),
                    ActiveSceneName().c_str());
        std::fflush(stdout);  // a crash later must not take the samples with it
      }
      KeepToTheEnteredScene(*state);
      state->player.BeforeNextFrame();
    });
  });

  std::vector<std::string> argvText = {program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvText) argv.push_back(a.data());
  int status = puddle::Application::Run(static_cast<int>(argv.size()), argv.data(), std::move(config));

  const GestureCounts& c = state->player.Counts();
  std::printf(
      "soak-end frames=%lld status=%d taps=%lld takers=%lld menu=%lld named=%lld drags=%lld multi=%lld back=%lld pauses=%lld\n",
      state->frames, status, c.taps, c.tapsOnTakers, c.menuTaps, c.namedTaps, c.drags, c.multiTouches, c.backKeys, c.pauses);
  std::string scenes;
  for (const auto& [scene, frames] : state->framesByScene)
    scenes += (scenes.empty() ? "" : ",") + scene + ":" + std::to_string(frames);
  std::printf("soak-scenes %s\n", scenes.c_str());
  std::fflush(stdout);
  return status;
}

int ListScenes() {
  puddle::ApplicationConfig config = PrepareGameApplication();
  puddle::Catalog catalog;
  for (auto& setup : config.catalogSetup) setup();
  for (const auto& root : config.contentRoots) catalog.AddRoot(root);
  for (const auto& address : catalog.AddressesOfKind(".scene.json")) std::printf("%s\n", address.c_str());
  return 0;
}

}  // namespace slime::soak
