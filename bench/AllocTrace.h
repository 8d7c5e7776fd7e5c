#pragma once
// Where a benchmark's remaining heap allocations come from: while armed, the counting allocator
// (PoolBench.cpp) records the call stack of each allocation; Dump groups equal stacks and writes
// them, most frequent first, with their functions and lines (addr2line over this binary).
// A benchmark arms it around the part it measures when OVANI_ALLOC_TRACE names a file, so a run
// without the variable pays one relaxed load per allocation.
#include <atomic>
#include <cstdio>

namespace bench {

extern std::atomic<bool> g_allocTraceArmed;

// Records the calling allocation's stack; called by the counting operator new when armed.
void AllocTraceRecord();

// The file named by OVANI_ALLOC_TRACE, or null when tracing is off.
const char* AllocTracePath();

// Arms or disarms recording; `tag` (a frame number, say) is stored with each stack recorded.
void AllocTraceArm(bool on);
void AllocTraceTag(long long tag);

// Writes the recorded stacks grouped and symbolised to `path`, then forgets them.
void AllocTraceDump(const char* path);

}  // namespace bench
