#pragma once
// Runs an automation script between frames: input, waits and checks, one command a line.
//   wait N | wait 1.5s | wait until <what expect takes> | tap X Y | tap @path/to/object |
//   down ID X Y | move ID X Y | up ID | key NAME | expect scene NAME |
//   expect object @path active|inactive|visible|onscreen | dump [FILE] | screenshot FILE.png | close | quit
//   (# starts a comment; screen pixels from the top-left). "wait until" waits for a condition
//   that takes real time in a window (loading, animations) and fails after kUntilLimitFrames.
//   "visible": active, no canvas group or colour on the way at alpha 0, something drawn, and its
//   screen rectangle at least partly on the screen; "onscreen": active and its whole screen
//   rectangle inside the screen (a button a finger can reach). A script passes only if it ran to
//   its last line (or to a "quit" line, the way to end early).
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace puddle {

struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
};

class ScriptRunner {
 public:
  static constexpr long long kUntilLimitFrames = 1800;  // 30 s at 60 Hz
  // The longest waits a script may ask for: an hour of game time.
  static constexpr double kMaxWaitSeconds = 3600;
  static constexpr long long kMaxWaitFrames = 216000;

  // Parses the script; throws ArgumentException naming the line of the first bad command.
  static std::vector<ScriptCommand> Parse(const std::string& text, const std::string& fileName);

  // For drivers outside the program (a test driving a browser page): whether an expectation as
  // `expect` takes it ("scene Top", "object @path visible") holds now: empty when it does, else
  // what is seen instead. Throws ArgumentException when the expectation is malformed.
  static std::string Check(const std::string& expectation);
  // Where a finger taps the object at `path` ("@Canvas/Play"): pixels from the top-left, or none
  // when there is no such object, it is inactive or it has no place on the screen.
  static std::optional<Vector2> TapPointOf(const std::string& path);

  ScriptRunner(std::vector<ScriptCommand> commands, std::ostream& out);

  // Runs commands until one needs frames to pass. Call once before every frame.
  void BeforeFrame();
  bool Finished() const { return finished_; }
  int FailureCount() const { return failures_; }
  // Whether every line ran (or a "quit" line ended the script on purpose); false when the run
  // ended before, say at a frame limit or because the game quit.
  bool ReachedEnd() const;
  // The lines that did not run, a wait still in progress first; empty when the end was reached.
  std::vector<int> LinesNotRun() const;

 private:
  bool Execute(const ScriptCommand& c);  // false: wait for frames
  // Checks what `expect` takes (the arguments from `first` on): empty when it holds, else why not.
  static std::string Unmet(const std::vector<std::string>& args, size_t first);
  void Fail(const ScriptCommand& c, const std::string& message);
  static double Clock();
  bool Waiting() const { return waitFrames_ > 0 || waitUntil_ >= 0 || until_ != nullptr; }

  std::vector<ScriptCommand> commands_;
  std::ostream& out_;
  size_t next_ = 0;
  const ScriptCommand* waiting_ = nullptr;  // the wait that holds the script
  bool finished_ = false;
  int failures_ = 0;
  long long waitFrames_ = 0;
  double waitUntil_ = -1;
  const ScriptCommand* until_ = nullptr;  // a "wait until" in progress
  long long untilFrames_ = 0;
  // A tap or key spreads over two frames: press now, release next frame.
  enum class Release { None, Finger, Key } release_ = Release::None;
  int releaseKey_ = 0;
  float releaseX_ = 0, releaseY_ = 0;
};

}  // namespace puddle
