/*
 * Keeps one set of frame counters for the whole process, which the static Time calls read and
 * write. BeginFrame advances them once per call, while SetInFixedStep only switches which step
 * DeltaTime reports.
 */
#include "engine/core/Time.hpp"

namespace puddle {
namespace {
struct TimeState {
  long long frame = 0;
  float delta = 0;
  float unscaledDelta = 0;
  double time = 0;
  double unscaledTime = 0;
  float scale = 1;
  bool inFixed = false;
};
TimeState g_time;
}  // namespace

long long Time::FrameCount() { return g_time.frame; }
float Time::DeltaTime() { return g_time.inFixed ? FixedDeltaTime() : g_time.delta; }
float Time::UnscaledDeltaTime() { return g_time.unscaledDelta; }
double Time::TimeSinceStart() { return g_time.time; }
double Time::UnscaledTimeSinceStart() { return g_time.unscaledTime; }
float Time::TimeScale() { return g_time.scale; }
void Time::SetTimeScale(float scale) { g_time.scale = scale < 0 ? 0 : scale; }
bool Time::InFixedStep() { return g_time.inFixed; }

// The scale is applied here, so a scale set mid-frame changes the delta from the next frame on:
// 0.016 at scale 0.5 adds 0.008 to the scaled time.
void Time::BeginFrame(float unscaledDelta) {
  ++g_time.frame;
  g_time.unscaledDelta = unscaledDelta;
  g_time.delta = unscaledDelta * g_time.scale;
  g_time.time += g_time.delta;
  g_time.unscaledTime += unscaledDelta;
}

void Time::SetInFixedStep(bool inFixed) { g_time.inFixed = inFixed; }
void Time::Reset() { g_time = TimeState{}; }

}  // namespace puddle
