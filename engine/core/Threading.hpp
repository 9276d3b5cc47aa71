#pragma once
// Whether this build may start threads. A browser page built without shared memory has a single
// thread: work meant for worker threads runs on the thread that hands it over.
namespace puddle {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace puddle
