// Box2D's settings for the web build (Box2D reads this header when B2_USER_SETTINGS is defined).
// The same as its defaults but for the user data: the engine keeps a 64-bit object id in each
// body's and fixture's user data, and wasm32's uintptr_t has only 32 bits.
#ifndef SLIME_WEB_B2_USER_SETTINGS_H
#define SLIME_WEB_B2_USER_SETTINGS_H

#include <stdarg.h>
#include <stdint.h>

#define b2_lengthUnitsPerMeter 1.0f
#define b2_maxPolygonVertices 8

struct B2_API b2BodyUserData {
  b2BodyUserData() { pointer = 0; }
  uint64_t pointer;
};

struct B2_API b2FixtureUserData {
  b2FixtureUserData() { pointer = 0; }
  uint64_t pointer;
};

struct B2_API b2JointUserData {
  b2JointUserData() { pointer = 0; }
  uint64_t pointer;
};

B2_API void* b2Alloc_Default(int32 size);
B2_API void b2Free_Default(void* mem);
inline void* b2Alloc(int32 size) { return b2Alloc_Default(size); }
inline void b2Free(void* mem) { b2Free_Default(mem); }

B2_API void b2Log_Default(const char* string, va_list args);
inline void b2Log(const char* string, ...) {
  va_list args;
  va_start(args, string);
  b2Log_Default(string, args);
  va_end(args);
}

#endif
