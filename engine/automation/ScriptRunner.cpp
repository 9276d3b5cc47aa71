#include "engine/automation/ScriptRunner.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/automation/AutomationHooks.hpp"
#include "engine/content/Document.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Exception.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"

namespace puddle {
namespace {

constexpr int kTapFinger = 0;

bool ParseInt(const std::string& s, long long& out) {
  try {
    size_t used = 0;
    out = std::stoll(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

bool ParseFloat(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

// Plain decimal seconds within the limit (no hex, no infinity, no NaN).
bool ParseWaitSeconds(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out, std::chars_format::general);
  return ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0 && out <= ScriptRunner::kMaxWaitSeconds;
}

// Finds an object by path in any open scene, inactive ones included.
SceneObject* FindByPath(const std::string& path) {
  Engine& engine = Engine::Current();
  std::vector<Scene*> scenes = engine.Scenes();
  if (engine.FindScene("DontDestroyOnLoad")) scenes.push_back(&engine.PersistentScene());
  for (Scene* s : scenes) {
    if (SceneObject* o = s->Find(path)) return o;
  }
  if (auto& resolve = AutomationHooks::ResolveObject()) return resolve(path);
  return nullptr;
}

Vector2 FromTopLeft(double x, double y) { return {static_cast<float>(x), static_cast<float>(Screen::Height() - y)}; }

}  // namespace

std::vector<ScriptCommand> ScriptRunner::Parse(const std::string& text, const std::string& fileName) {
  std::vector<ScriptCommand> commands;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto bad = [&](const std::string& why) {
    throw ArgumentException(fileName + ":" + std::to_string(number) + ": " + why + " (\"" + line + "\")");
  };
  while (std::getline(in, line)) {
    ++number;
    std::string content = line.substr(0, line.find('#'));
    std::istringstream words(content);
    ScriptCommand c;
    c.line = number;
    if (!(words >> c.verb)) continue;
    std::string w;
    while (words >> w) c.args.push_back(w);
    long long i;
    double d;
    const auto& a = c.args;
    auto expectation = [&](size_t first) {
      if (a.size() == first + 2 && a[first] == "scene") return true;
      return a.size() == first + 3 && a[first] == "object" && a[first + 1].size() > 1 && a[first + 1][0] == '@' &&
             (a[first + 2] == "active" || a[first + 2] == "inactive" || a[first + 2] == "visible" || a[first + 2] == "onscreen");
    };
    if (c.verb == "wait" && !a.empty() && a[0] == "until") {
      if (!expectation(1)) bad("wait until needs 'scene NAME' or 'object @path active|inactive|visible|onscreen'");
    } else if (c.verb == "wait") {
      if (a.size() != 1) bad("wait takes one argument");
      // Refused here rather than met at run time: an endless wait hangs the run, NaN never waits.
      if (!a[0].empty() && a[0].back() == 's') {
        if (!ParseWaitSeconds(a[0].substr(0, a[0].size() - 1), d)) {
          bad("wait needs seconds from 0 to " + std::to_string(static_cast<int>(kMaxWaitSeconds)) + ", like 1.5s");
        }
      } else if (!ParseInt(a[0], i) || i < 0 || i > kMaxWaitFrames) {
        bad("wait needs a number of frames from 0 to " + std::to_string(kMaxWaitFrames));
      }
    } else if (c.verb == "tap") {
      if (a.size() == 1) {
        if (a[0].size() < 2 || a[0][0] != '@') bad("tap needs X Y or @path");
      } else if (a.size() != 2 || !ParseFloat(a[0], d) || !ParseFloat(a[1], d)) {
        bad("tap needs X Y or @path");
      }
    } else if (c.verb == "down" || c.verb == "move") {
      if (a.size() != 3 || !ParseInt(a[0], i) || !ParseFloat(a[1], d) || !ParseFloat(a[2], d)) bad(c.verb + " needs ID X Y");
    } else if (c.verb == "up") {
      if (a.size() != 1 || !ParseInt(a[0], i)) bad("up needs ID");
    } else if (c.verb == "key") {
      if (a.size() != 1 || KeyFromName(a[0]) == Key::Unknown) bad("key needs a key name such as escape");
    } else if (c.verb == "expect") {
      if (!expectation(0)) bad("expect needs 'scene NAME' or 'object @path active|inactive|visible|onscreen'");
    } else if (c.verb == "dump") {
      if (a.size() > 1) bad("dump takes at most a file name");
    } else if (c.verb == "screenshot") {
      if (a.size() != 1) bad("screenshot needs a file name");
    } else if (c.verb == "quit") {
      if (!a.empty()) bad("quit takes no argument");
    } else if (c.verb == "close") {
      if (!a.empty()) bad("close takes no argument");
    } else {
      bad("unknown command '" + c.verb + "'");
    }
    commands.push_back(std::move(c));
  }
  return commands;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::ostream& out) : commands_(std::move(commands)), out_(out) {}

double ScriptRunner::Clock() { return Time::UnscaledTimeSinceStart(); }

void ScriptRunner::Fail(const ScriptCommand& c, const std::string& message) {
  ++failures_;
  out_ << "line " << c.line << ": " << message << "\n";
}

void ScriptRunner::BeforeFrame() {
  if (finished_) return;
  if (release_ != Release::None) {
    if (release_ == Release::Finger) Input::InjectFingerUp(kTapFinger, {releaseX_, releaseY_});
    else Input::InjectKey(static_cast<Key>(releaseKey_), false);
    release_ = Release::None;
    return;  // the release frame
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (waitUntil_ >= 0) {
    if (Clock() + 1e-6 < waitUntil_) return;
    waitUntil_ = -1;
  }
  if (until_) {
    std::string unmet = Unmet(until_->args, 1);
    if (!unmet.empty() && ++untilFrames_ <= kUntilLimitFrames) return;
    if (!unmet.empty()) Fail(*until_, "waited " + std::to_string(kUntilLimitFrames) + " frames: " + unmet);
    until_ = nullptr;
  }
  while (next_ < commands_.size()) {
    const ScriptCommand& c = commands_[next_++];
    waiting_ = &c;
    if (!Execute(c)) return;
    if (finished_) return;
  }
  finished_ = true;
}

std::string ScriptRunner::Check(const std::string& expectation) {
  std::vector<ScriptCommand> parsed = Parse("expect " + expectation, "check");
  if (parsed.size() != 1) throw ArgumentException("check needs one expectation, not '" + expectation + "'");
  return Unmet(parsed[0].args, 0);
}

std::optional<Vector2> ScriptRunner::TapPointOf(const std::string& path) {
  if (path.size() < 2 || path[0] != '@') return std::nullopt;
  SceneObject* o = FindByPath(path.substr(1));
  auto& locate = AutomationHooks::ScreenPointOf();
  std::optional<Vector2> at = o && o->ActiveInHierarchy() && locate ? locate(*o) : std::nullopt;
  if (!at) return std::nullopt;
  return Vector2{at->x, static_cast<float>(Screen::Height()) - at->y};
}

std::string ScriptRunner::Unmet(const std::vector<std::string>& a, size_t first) {
  if (a[first] == "scene") {
    Scene* s = Engine::Current().ActiveScene();
    std::string name = s ? s->Name() : "(none)";
    return name == a[first + 1] ? "" : "expected scene " + a[first + 1] + ", the active scene is " + name;
  }
  const std::string& path = a[first + 1];
  const std::string& state = a[first + 2];
  SceneObject* o = FindByPath(path.substr(1));
  const std::string expected = "expected " + path + " " + state;
  if (!o) return expected + ", there is no such object";
  if (state == "active" || state == "inactive") {
    if (o->ActiveInHierarchy() != (state == "active"))
      return expected + ", it is " + (o->ActiveInHierarchy() ? "active" : "inactive");
    return "";
  }
  if (!o->ActiveInHierarchy()) return expected + ", it is inactive";
  if (state == "visible") {
    auto& hidden = AutomationHooks::HiddenReason();
    if (!hidden) return expected + ", this build cannot tell what is drawn";
    if (std::string why = hidden(*o); !why.empty()) return expected + ", " + why;
  }
  auto& locate = AutomationHooks::ScreenRectOf();
  std::optional<Rect> r = locate ? locate(*o) : std::nullopt;
  if (!r) return expected + ", it has no place on the screen";
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  auto describe = [&] {
    std::ostringstream text;
    text << "its rectangle is x " << r->XMin() << ".." << r->XMax() << ", y " << r->YMin() << ".." << r->YMax() << " on a " << w
         << "x" << h << " screen";
    return text.str();
  };
  if (state == "visible") {
    const bool overlaps = r->XMax() > 0 && r->YMax() > 0 && r->XMin() < w && r->YMin() < h && r->width > 0 && r->height > 0;
    return overlaps ? "" : expected + ", it is off the screen (" + describe() + ")";
  }
  // Half a pixel of rounding is still on the screen.
  constexpr float kSlack = 0.5f;
  const bool inside = r->XMin() >= -kSlack && r->YMin() >= -kSlack && r->XMax() <= w + kSlack && r->YMax() <= h + kSlack;
  return inside ? "" : expected + ", it is not wholly on the screen (" + describe() + ")";
}

bool ScriptRunner::ReachedEnd() const { return finished_ || (next_ >= commands_.size() && !Waiting()); }

std::vector<int> ScriptRunner::LinesNotRun() const {
  std::vector<int> lines;
  if (ReachedEnd()) return lines;
  if (Waiting() && waiting_) lines.push_back(waiting_->line);
  for (size_t i = next_; i < commands_.size(); ++i) lines.push_back(commands_[i].line);
  return lines;
}

bool ScriptRunner::Execute(const ScriptCommand& c) {
  const auto& a = c.args;
  if (c.verb == "wait" && a[0] == "until") {
    // Checked from the next frame on; holding already is fine too.
    if (Unmet(a, 1).empty()) return true;
    until_ = &c;
    untilFrames_ = 0;
    return false;
  }
  if (c.verb == "wait") {
    if (a[0].back() == 's') {
      waitUntil_ = Clock() + std::stod(a[0].substr(0, a[0].size() - 1));
      return false;
    }
    long long frames = std::stoll(a[0]);
    if (frames == 0) return true;
    waitFrames_ = frames - 1;  // this frame counts as the first
    return false;
  }
  if (c.verb == "tap") {
    Vector2 p;
    if (a.size() == 1) {
      SceneObject* o = FindByPath(a[0].substr(1));
      if (!o) {
        Fail(c, "tap: no object " + a[0]);
        return true;
      }
      auto& locate = AutomationHooks::ScreenPointOf();
      std::optional<Vector2> at = locate ? locate(*o) : std::nullopt;
      if (!at) {
        Fail(c, "tap: " + a[0] + " is not on the screen");
        return true;
      }
      p = *at;
    } else {
      p = FromTopLeft(std::stod(a[0]), std::stod(a[1]));
    }
    Input::InjectFingerDown(kTapFinger, p);
    release_ = Release::Finger;
    releaseX_ = p.x;
    releaseY_ = p.y;
    return false;
  }
  if (c.verb == "down") {
    Input::InjectFingerDown(static_cast<int>(std::stoll(a[0])), FromTopLeft(std::stod(a[1]), std::stod(a[2])));
    return true;
  }
  if (c.verb == "move") {
    Input::InjectFingerMove(static_cast<int>(std::stoll(a[0])), FromTopLeft(std::stod(a[1]), std::stod(a[2])));
    return true;
  }
  if (c.verb == "up") {
    Input::InjectFingerUp(static_cast<int>(std::stoll(a[0])), Input::MousePosition());
    return true;
  }
  if (c.verb == "key") {
    Key key = KeyFromName(a[0]);
    Input::InjectKey(key, true);
    release_ = Release::Key;
    releaseKey_ = static_cast<int>(key);
    return false;
  }
  if (c.verb == "expect") {
    if (std::string unmet = Unmet(a, 0); !unmet.empty()) Fail(c, unmet);
    return true;
  }
  if (c.verb == "dump") {
    std::string text = DumpScenes().dump(2);
    if (a.empty()) {
      out_ << text << "\n";
    } else {
      std::ofstream f(a[0]);
      f << text << "\n";
      if (!f) Fail(c, "dump: cannot write " + a[0]);
    }
    return true;
  }
  if (c.verb == "screenshot") {
    auto& shot = AutomationHooks::Screenshot();
    std::string error = "this build has no renderer";
    if (!shot || !shot(a[0], error)) Fail(c, "screenshot: " + error);
    return true;
  }
  if (c.verb == "quit") {
    finished_ = true;
    return true;
  }
  if (c.verb == "close") {
    // The window's close button: in kiosk mode the game hears of it, otherwise the run ends.
    Platform* platform = Engine::HasCurrent() ? Engine::Current().GetPlatform() : nullptr;
    if (platform && platform->Kiosk()) platform->PressCloseButton();
    else if (Engine::HasCurrent()) Engine::Current().RequestQuit(0);
    return true;
  }
  return true;
}

}  // namespace puddle
