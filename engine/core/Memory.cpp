/*
 * Hands free heap memory back through glibc's malloc_trim; elsewhere it does nothing.
 */
#include "engine/core/Memory.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace puddle {

void ReturnFreedMemoryToSystem() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace puddle
