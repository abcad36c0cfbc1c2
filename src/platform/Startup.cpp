#include "platform/Startup.h"

// <cstdlib> first: the C library names itself (__GLIBC__) only once one of its headers is in.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

// Tables are held in memory while open: a 5,000-card table is some megabytes of small blocks, freed
// when it closes and asked for again at the next open (every list, every refresh). The C library would
// give such memory back to the system each time and take it again page by page; the process asks it to
// keep up to 64 MB of what it freed for the next open instead. A desktop program holds a few tables of
// this size at most.
void prepareProcess()
{
#if defined(__GLIBC__)
    constexpr int keep = 64 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, keep);
    mallopt(M_MMAP_THRESHOLD, keep);
#endif
}

} // namespace platform
