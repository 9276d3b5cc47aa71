/*
 * Takes a run of the game from its command line to its exit status. Options, the script and the
 * lock on the data folder are settled before a window opens; then come the platform, the engine
 * and catalog, the preloaded assets, the first scene and the frame loop. A stage that fails prints
 * its reason and returns at once: 2 for a bad option, script or content folder given by the user,
 * 1 for what goes wrong later. Content folders are searched from last to first, so a later folder
 * overrides an earlier one.
 */
#include "engine/platform/Application.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <iostream>
#include <sstream>

#include "engine/audio/AudioSystem.hpp"
#include "engine/automation/ScriptRunner.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/content/JsonText.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/DataFolderLock.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Font.hpp"

namespace puddle {
namespace {

// A variable that is set but empty counts as unset. For the name "game" the choices are
// $XDG_DATA_HOME/game, then $HOME/.local/share/game, then a hidden folder .game in the current
// directory.
std::filesystem::path DefaultDataDir(const std::string& name) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / name;
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local" / "share" / name;
  return std::filesystem::current_path() / ("." + name);
}

// Run calls this in the same try block as the option parser, so an unknown level also prints the
// usage and ends with status 2.
LogLevel ParseLevel(const std::string& s) {
  if (s == "debug") return LogLevel::Debug;
  if (s == "info") return LogLevel::Info;
  if (s == "warning") return LogLevel::Warning;
  if (s == "error") return LogLevel::Error;
  if (s == "off") return LogLevel::Off;
  throw ArgumentException("--log-level takes debug, info, warning, error or off");
}

// The last folder with a readable app.json supplies the whole document; files of earlier folders
// are not merged in. Without any, the result is an empty object, so callers can ask for keys
// without a special case. A syntax error is rethrown with the file's path, as the parser sees only
// text.
Json ReadAppJson(const std::vector<std::filesystem::path>& roots) {
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    std::ifstream in(*it / "app.json");
    if (!in) continue;
    std::stringstream ss;
    ss << in.rdbuf();
    try {
      return ParseJsonText(ss.str());
    } catch (const std::exception& e) {
      throw ContentException((*it / "app.json").string() + ": " + e.what());
    }
  }
  return Json::object();
}

// Digits only: std::stoull would take "-5" (wrapped round) and stop quietly at "5x".
bool ParseWholeNumber(const std::string& text, unsigned long long& out) {
  // The empty text is refused on its own, since all_of is true for it. The characters are taken as
  // unsigned char because isdigit is undefined for negative values, which bytes outside ASCII can
  // be.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
  try {
    out = std::stoull(text);
    return true;
  } catch (...) {
    return false;  // out of range
  }
}

// The last content folder that has the file wins, as with every other content file.
std::string FindInRoots(const std::vector<std::filesystem::path>& roots, const std::string& file) {
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    // With an error code, a folder that cannot be read counts as one without the file and the
    // search goes on, where the other overload would throw.
    std::error_code error;
    if (std::filesystem::is_regular_file(*it / file, error)) return (*it / file).string();
  }
  return {};
}

std::string JoinLines(const std::vector<int>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? ", " : "") + std::to_string(lines[i]);
  return text;
}

// The engine, the catalog and the loop's state of one run of the game. The frames reach them
// through a pointer, never through the stack of the function that started the loop: a browser's
// loop runs after that function has returned to the browser without unwinding, and its stack
// space is reused by the frames.
struct RunningGame {
  explicit RunningGame(const EngineOptions& options) : engine(options) {}
  // Declared first, so the engine is made before the catalog and the runner and destroyed after
  // both.
  Engine engine;
  Catalog catalog;
  std::unique_ptr<ScriptRunner> runner;
  long long frames = 0;
  bool windowClosed = false;
};

}  // namespace

// An entry of the wrong shape throws, which stops the start in Run; a font file that cannot be
// found is only logged, and the other fonts are still registered. Each file is looked up in all
// the folders, so it need not lie beside the app.json that names it.
void RegisterContentFonts(const std::vector<std::filesystem::path>& roots) {
  const Json app = ReadAppJson(roots);
  if (!app.contains("fonts")) return;
  if (!app["fonts"].is_object()) throw ContentException("app.json: \"fonts\" must map font names to files");
  for (auto it = app["fonts"].begin(); it != app["fonts"].end(); ++it) {
    if (!it.value().is_string()) throw ContentException("app.json: font '" + it.key() + "' must name a file");
    std::string path = FindInRoots(roots, it.value().get<std::string>());
    if (path.empty()) {
      Log::Warning("Font '" + it.key() + "': " + it.value().get<std::string>() +
                   " is not in the content; the system's font is used");
      continue;
    }
    FontLibrary::Register(it.key(), path);
  }
}

// The defaults in this text are repeated by hand: 3600 frames comes from Run and the data folder
// from DefaultDataDir, so a change there needs one here.
std::string UsageText(const std::string& program) {
  return "Usage: " + program +
         " [options]\n"
         "  --headless            run without a window (fixed 1/60 s frames, as fast as possible)\n"
         "  --fullscreen          open the window full screen\n"
         "  --kiosk               kiosk mode: full screen, no pointer, closing asks the game first\n"
         "  --mute                no sound for this run\n"
         "  --seed N              seed of the random generator (the same seed gives the same run)\n"
         "  --data-dir DIR        folder of the persistent data (default: the XDG data folder)\n"
         "  --scene ADDRESS       open this scene instead of the boot scene (development, tests)\n"
         "  --screen WxH          screen size in pixels (headless default 1278x2048)\n"
         "  --script FILE         run an automation script; the exit status tells whether its checks held\n"
         "  --frames N            headless without a script: frames to run (default 3600)\n"
         "  --content DIR         an extra content folder, indexed after the built-in ones\n"
         "  --development         behave as a development build\n"
         "  --log-level LEVEL     debug, info, warning, error or off (default info)\n"
         "  --version             print the version and stop\n"
         "  --help                this text\n";
}

// Throws ArgumentException at the first option it cannot take. When an option with a value is
// given twice the last one counts, except --content, which adds a folder each time.
CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine cl;
  // Takes the index by reference and moves it onto the value, so the loop's own increment then
  // steps past it. The value is not inspected: in "--scene --mute" the scene is "--mute" and the
  // sound stays on.
  auto need = [&](int& i, const std::string& opt) -> std::string {
    if (i + 1 >= argc) throw ArgumentException(opt + " needs a value");
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") cl.headless = true;
    else if (a == "--fullscreen") cl.fullscreen = true;
    else if (a == "--kiosk") cl.kiosk = true;
    else if (a == "--mute") cl.mute = true;
    else if (a == "--development") cl.development = true;
    else if (a == "--help" || a == "-h") cl.help = true;
    else if (a == "--version") cl.version = true;
    else if (a == "--seed") {
      std::string v = need(i, a);
      unsigned long long seed = 0;
      if (!ParseWholeNumber(v, seed)) throw ArgumentException("--seed needs a non-negative integer, not '" + v + "'");
      cl.seed = seed;
    } else if (a == "--data-dir") cl.dataDir = need(i, a);
    else if (a == "--scene") cl.scene = need(i, a);
    else if (a == "--script") cl.script = need(i, a);
    else if (a == "--content") cl.extraContent.emplace_back(need(i, a));
    else if (a == "--log-level") cl.logLevel = need(i, a);
    else if (a == "--frames") {
      std::string v = need(i, a);
      unsigned long long frames = 0;
      // Frames are kept signed because Run reads a negative count as no limit given. The upper
      // bound keeps the cast below from turning a huge number into a negative one.
      if (!ParseWholeNumber(v, frames) || frames > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        throw ArgumentException("--frames needs a non-negative number of frames, not '" + v + "'");
      cl.frames = static_cast<long long>(frames);
    } else if (a == "--screen") {
      std::string v = need(i, a);
      size_t x = v.find('x');
      try {
        // Thrown only to reach the catch below, so a missing x gets the same message as a part
        // that is no number or does not fit an int. In "1080x1920" the x is at index 4, which
        // gives 1080 and 1920.
        if (x == std::string::npos) throw std::invalid_argument(v);
        cl.screenWidth = std::stoi(v.substr(0, x));
        cl.screenHeight = std::stoi(v.substr(x + 1));
      } catch (...) {
        throw ArgumentException("--screen needs WIDTHxHEIGHT, for example 1080x1920");
      }
      // Checked outside the try block, whose catch would otherwise replace this message with the
      // one about the format.
      if (cl.screenWidth <= 0 || cl.screenHeight <= 0 || cl.screenWidth > 16384 || cl.screenHeight > 16384) {
        throw ArgumentException("--screen needs a size between 1x1 and 16384x16384");
      }
      cl.screenGiven = true;
    } else {
      throw ArgumentException("unknown option '" + a + "' (see --help)");
    }
  }
  return cl;
}

int Application::Run(int argc, char** argv, ApplicationConfig config) {
  // argc can be 0, in which case there is no argv[0] to take a name from.
  std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : config.name;
  CommandLine cl;
  try {
    cl = ParseCommandLine(argc, argv);
    Log::SetMinimumLevel(ParseLevel(cl.logLevel));
  } catch (const std::exception& e) {
    std::cerr << program << ": " << e.what() << "\n" << UsageText(program);
    return 2;
  }
  // Help and version answer before the data folder or a window is touched, so they also work while
  // the game is running.
  if (cl.help) {
    std::cout << UsageText(program);
    return 0;
  }
  if (cl.version) {
    std::cout << config.name << " " << (config.version.empty() ? "unknown" : config.version) << "\n";
    return 0;
  }

  // A mistyped folder would otherwise run quietly without the content it was meant to add.
  for (const auto& extra : cl.extraContent) {
    // The error code form makes a folder that cannot be examined count as missing, so the user
    // gets this message and not an exception.
    std::error_code error;
    if (!std::filesystem::is_directory(extra, error)) {
      std::cerr << program << ": --content: there is no folder '" << extra.string() << "'\n";
      return 2;
    }
  }

  // Parsed this early so that a mistake in the script ends the run before the data folder is
  // locked or a window appears.
  std::vector<ScriptCommand> script;
  if (cl.script) {
    std::ifstream in(*cl.script);
    if (!in) {
      std::cerr << program << ": cannot read script '" << (*cl.script) << "'\n";
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
      script = ScriptRunner::Parse(ss.str(), (*cl.script));
    } catch (const std::exception& e) {
      std::cerr << program << ": " << e.what() << "\n";
      return 2;
    }
  }

  // Before any window opens: a second program on the same folder would write over the first's store.
  const std::filesystem::path dataDir = cl.dataDir ? *cl.dataDir : DefaultDataDir(config.name);
  // A local of the whole function, declared before the platform and the engine, so it is destroyed
  // after both.
  DataFolderLock dataLock(dataDir);
  // Only a lock held by another program stops the start. A folder that cannot be locked at all
  // gives a warning below and the run goes on.
  if (dataLock.GetState() == DataFolderLock::State::HeldElsewhere) {
    std::cerr << program << ": " << config.alreadyRunningMessage << " (" << dataDir.string() << ")\n";
    if (!cl.headless) ShowMessageBox("sdl", config.title.empty() ? config.name : config.title, config.alreadyRunningMessage);
    return 1;
  }
  if (dataLock.GetState() == DataFolderLock::State::Unavailable)
    Log::Warning("No lock on the data folder: " + dataLock.Problem());

  PlatformOptions popt;
  popt.screenWidth = cl.screenWidth;
  popt.screenHeight = cl.screenHeight;
  popt.screenGiven = cl.screenGiven;
  popt.fullscreen = cl.fullscreen;
  popt.kiosk = cl.kiosk;
  popt.title = config.title.empty() ? config.name : config.title;
  if (!config.iconFile.empty()) popt.iconPath = FindInRoots(config.contentRoots, config.iconFile);
  std::unique_ptr<Platform> platform;
  std::string backend = cl.headless ? "headless" : config.windowBackend;
  // Asked before CreatePlatform so that a build without the backend and a backend that fails to
  // start get different messages.
  if (!HasPlatform(backend)) {
    std::cerr << program << ": this build has no window backend; run with --headless\n";
    return 1;
  }
  try {
    platform = CreatePlatform(backend, popt);
  } catch (const std::exception& e) {
    std::cerr << program << ": cannot start the " << backend << " backend: " << e.what() << "\n";
    // Most often there is no display (a server, a container, a session over ssh).
    if (!cl.headless)
      std::cerr << program << ": to run without a display, add --headless (for example: " << program
                << " --headless --script FILE, or --headless --frames N)\n";
    return 1;
  }
  platform->SetPersistentDataPath(dataDir);

  // Seeded before the setup hooks, assets and scenes run, so their draws from this generator
  // follow --seed too. The argument of value_or is evaluated even when a seed was given; its value
  // is then ignored.
  Random::InitState(cl.seed.value_or(static_cast<unsigned long long>(std::random_device{}())));
  EngineOptions eopt;
  eopt.deterministicWorkers = cl.headless;
  // Declared outside the block because the engine and catalog are destroyed at its end, before the
  // status is returned.
  int status = 0;
  {
    // What the frames use lives on the heap: in a browser the loop goes on after main has handed
    // control back, and the stack this function ran on is reused by every later frame.
    auto running = std::make_unique<RunningGame>(eopt);
    Engine& engine = running->engine;
    // The engine gets a plain pointer, so the platform has to outlive it: it is declared outside
    // this block and goes only when Run returns.
    engine.SetPlatform(platform.get());
    engine.SetDevelopmentBuild(config.developmentBuild || cl.development);
    Catalog& catalog = running->catalog;
    for (auto& setup : config.catalogSetup) setup();
    std::vector<std::filesystem::path> roots = config.contentRoots;
    // Extra folders are appended, which gives them the last word in the searches that run from the
    // end.
    for (auto& extra : cl.extraContent) roots.push_back(extra);
    if (roots.empty()) {
      std::cerr << program << ": no content found beside the program (a build tree or an installed "
                << "share/" << config.name << "); give --content DIR\n";
      return 1;
    }
    for (auto& root : roots) catalog.AddRoot(root);

    std::string first;
    std::vector<std::string> preload;
    try {
      Json app = ReadAppJson(roots);
      // --scene wins over the scene set by the program, and that over "firstScene" in app.json. If
      // none gives a name, the result is empty and the check below stops the run.
      first = cl.scene ? *cl.scene : (!config.firstScene.empty() ? config.firstScene : app.value("firstScene", std::string()));
      // The conversion throws if the value is not a list of strings; like a broken app.json or
      // font entry, that ends the run with status 1.
      if (app.contains("preloadedAssets")) preload = app["preloadedAssets"].get<std::vector<std::string>>();
      RegisterContentFonts(roots);
    } catch (const std::exception& e) {
      std::cerr << program << ": " << e.what() << "\n";
      return 1;
    }
    if (first.empty()) {
      std::cerr << program << ": no first scene: give --scene or set \"firstScene\" in app.json\n";
      return 1;
    }
    // Preloaded data assets become current before any scene code runs. The files they name are
    // made ready when first used: those of the mini-games are not needed for the first frames.
    {
      // Its scope covers the preloads only and ends before the start hooks and the first scene.
      Catalog::DeferredPreparation deferred(catalog);
      for (const auto& address : preload) {
        try {
          catalog.LoadAssetObject(address);
        } catch (const std::exception& e) {
          std::cerr << program << ": preloaded asset: " << e.what() << "\n";
          return 1;
        }
      }
    }
    for (auto& hook : config.beforeFirstScene) Engine::SafeCall("Start hook", hook);
    // Done before the first scene loads, so sounds that start with the scene already meet a muted
    // system.
    if (cl.mute) AudioSystem::Current().SetMuted(true);

    try {
      catalog.LoadScene(first, LoadSceneMode::Single);
    } catch (const std::exception& e) {
      std::cerr << program << ": cannot open the first scene '" << first << "': " << e.what() << "\n";
      return 1;
    }

    std::unique_ptr<ScriptRunner>& runner = running->runner;
    if (cl.script) runner = std::make_unique<ScriptRunner>(std::move(script), std::cout);
    // An explicit --frames always counts. Otherwise a headless run without a script stops after
    // 3600 frames, 60 seconds of game time at 1/60 s each, and other runs get -1, which means no
    // limit.
    const long long maxFrames = cl.frames >= 0 ? cl.frames : (cl.headless && !runner ? 3600 : -1);
    // Only pointers to heap objects and plain values are captured (see RunningGame).
    platform->RunLoop([game = running.get(), host = platform.get(), maxFrames] {
      // Returning false ends the loop. A quit asked for during a step is noticed here on the next
      // call, so the frame that asked for it is still presented and counted.
      if (game->engine.QuitRequested()) return false;
      if (!host->PumpEvents()) {
        game->windowClosed = true;
        return false;
      }
      if (game->runner) {
        // The script acts before the engine steps, so its commands take effect in the frame that
        // follows. Finished() is asked right after, so no further frame runs once the script is
        // done.
        game->runner->BeforeFrame();
        if (game->runner->Finished()) return false;
      }
      game->engine.Step(host->NextFrameDelta());
      host->Present();
      ++game->frames;
      // Tested after counting: with a limit of 3 the third call makes frames 3 and returns false,
      // so three frames run. A limit of -1 fails the first test and never ends the loop.
      return !(maxFrames >= 0 && game->frames >= maxFrames);
    });
    const long long frames = running->frames;
    const bool windowClosed = running->windowClosed;
    if (runner) {
      // A script that stopped early has not shown that its later checks hold.
      const bool complete = runner->ReachedEnd();
      if (!complete) {
        // The first cause that applies is named. The frame limit is what remains when neither a
        // quit nor a closed window ended the loop early.
        const char* why = engine.QuitRequested() ? "the game quit"
                          : windowClosed         ? "the window was closed"
                                                 : "the frame limit was reached";
        std::cout << "the script did not reach its end (" << why << " after " << frames << (frames == 1 ? " frame" : " frames")
                  << "); lines not run: " << JoinLines(runner->LinesNotRun()) << " (end a script early with a 'quit' line)\n";
      }
      // Failed checks and an early stop are reported separately and can both be printed; either
      // one makes the status 1.
      if (runner->FailureCount() > 0) {
        std::cout << runner->FailureCount() << " expectation(s) failed\n";
        status = 1;
      } else if (!complete) {
        status = 1;
      } else {
        std::cout << "all expectations held (" << frames << " frames)\n";
      }
    }
    // The game's own exit code counts only when the script found nothing wrong, so a game that
    // quits with 0 cannot hide a failed check. Without a script the status is still 0 here and the
    // game's code is passed on.
    if (engine.QuitRequested() && status == 0) status = engine.ExitCode();
  }
  return status;
}

}  // namespace puddle
