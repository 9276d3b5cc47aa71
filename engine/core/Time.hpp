#pragma once
// Frame time as the engine counts it. Nothing in the engine reads the wall clock except the desktop
// backend, which passes the measured frame time in.

namespace puddle {

class Time {
 public:
  // 0 before the first frame; 1 during the first frame.
  static long long FrameCount();
  static float DeltaTime();          // scaled frame time (0 while the time scale is 0)
  static float UnscaledDeltaTime();  // frame time regardless of the time scale
  static double TimeSinceStart();    // scaled time at the start of this frame
  static double UnscaledTimeSinceStart();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static float FixedDeltaTime() { return 0.02f; }  // 50 Hz physics
  static bool InFixedStep();

  // Engine side: starts a frame of `unscaledDelta` seconds.
  static void BeginFrame(float unscaledDelta);
  static void SetInFixedStep(bool inFixed);
  static void Reset();
};

}  // namespace puddle
