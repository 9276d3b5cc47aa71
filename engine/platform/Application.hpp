#pragma once
// The program around the engine: options, backend, content, the first scene, the frame loop,
// the automation script and the exit status.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace puddle {

struct ApplicationConfig {
  std::string name = "puddle";  // program and data folder name
  std::string title;            // window title (default: the name)
  std::string version;          // what --version prints after the name
  std::string iconFile;         // window icon, a PNG path inside the content folders
  // Told to the player who starts a second program on a data folder that one already uses.
  std::string alreadyRunningMessage = "This program is already running on this data folder.";
  std::string firstScene;  // default: "firstScene" of <content>/app.json
  std::vector<std::filesystem::path> contentRoots;
  bool developmentBuild = false;
  // The backend of a run with a screen ("sdl" on the desktop, "web" in a browser page).
  std::string windowBackend = "sdl";
  // Runs once before the first scene is opened (start hooks of the game).
  std::vector<std::function<void()>> beforeFirstScene;
  // Registers catalog kinds (media, animation) once the catalog exists.
  std::vector<std::function<void()>> catalogSetup;
};

struct CommandLine {
  bool headless = false;
  bool fullscreen = false;
  bool kiosk = false;
  bool mute = false;
  bool development = false;
  bool help = false;
  bool version = false;
  std::optional<unsigned long long> seed;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::string> scene;
  std::optional<std::string> script;
  std::vector<std::filesystem::path> extraContent;
  int screenWidth = 1278, screenHeight = 2048;
  bool screenGiven = false;
  long long frames = -1;  // headless without a script: frames to run (default one minute of play)
  std::string logLevel = "info";
};

// Throws ArgumentException with a message for the user on a bad option.
CommandLine ParseCommandLine(int argc, char** argv);
std::string UsageText(const std::string& program);

// Registers the fonts that "fonts" in the content's app.json names (font name -> file in the
// content), so that text is drawn with the fonts the content ships. A missing file is a warning
// and leaves that name to the system's font; a malformed entry is a ContentException.
void RegisterContentFonts(const std::vector<std::filesystem::path>& roots);

class Application {
 public:
  // Returns the process exit status: 0 when the run ended normally and every expectation held.
  static int Run(int argc, char** argv, ApplicationConfig config);
};

}  // namespace puddle
