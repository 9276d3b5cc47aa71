#pragma once
// The process's memory.

namespace puddle {

// Gives the memory freed since (big pictures, mostly) back to the system; the allocator would
// otherwise keep it for later allocations. Takes a few milliseconds: call it after big frees.
void ReturnFreedMemoryToSystem();

}  // namespace puddle
