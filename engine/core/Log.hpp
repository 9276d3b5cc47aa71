#pragma once
// Engine log with levels, and the game's switchable debug log.
#include <functional>
#include <string>
#include <string_view>

namespace puddle {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
 public:
  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  // Lines below this level are dropped (engine messages, not the game's debug log).
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();

  // Replaces the sink (stderr by default); tests capture lines through it.
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static void SetSink(Sink sink);
  static void ResetSink();
};

// The game's own diagnostic log. The shell switches it off for a whole run; engine warnings and
// errors (Log) are not affected by the switch.
class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void SetLogEnabled(bool enabled);
  static bool LogEnabled();
};

}  // namespace puddle
