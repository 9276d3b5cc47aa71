/*
 * Filters log lines by level and hands them to a replaceable sink, or to stderr when none is set.
 * The game's Debug calls first check their own switch and then go through the same Write, so they
 * share its level filter and sink.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <mutex>

namespace puddle {
namespace {

struct LogState {
  std::mutex mutex;
  LogLevel minimum = LogLevel::Info;
  Log::Sink sink;
  bool debugEnabled = true;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: return "off";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);  // worker threads may log too
  if (level < state.minimum || level == LogLevel::Off) return;
  if (state.sink) {
    // The sink runs with the mutex held, so it must not call Log itself: the mutex is not
    // recursive.
    state.sink(level, message);
    return;
  }
  // The explicit length is needed because a string_view need not end in a null.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::SetMinimumLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minimum = level;
}

LogLevel Log::MinimumLevel() {
  std::lock_guard lock(State().mutex);
  return State().minimum;
}

void Log::SetSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  State().sink = std::move(sink);
}

void Log::ResetSink() { SetSink(nullptr); }

void Debug::Log(std::string_view message) {
  // Qualified because plain Log names this member function here. At the default Info minimum these
  // Debug-level lines are dropped, while LogWarning's pass.
  if (State().debugEnabled) puddle::Log::Write(LogLevel::Debug, message);
}

void Debug::LogWarning(std::string_view message) {
  if (State().debugEnabled) puddle::Log::Write(LogLevel::Warning, message);
}

void Debug::SetLogEnabled(bool enabled) { State().debugEnabled = enabled; }
bool Debug::LogEnabled() { return State().debugEnabled; }

}  // namespace puddle
