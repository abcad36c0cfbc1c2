// The process set-up that the program and every benchmark run first: freed table memory stays with the
// process for the next open, instead of going back to the system and being taken again page by page.
#include "platform/Startup.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <gtest/gtest.h>

TEST(Startup, TheRecordsOfABigTableComeFromTheHeapAndStayWithItWhenFreed)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only the GNU C library is set up";
#else
    platform::prepareProcess();
    const size_t mapped = mallinfo2().hblks;
    // About the records of a 50,000-card list: a block of its own would be mapped, then unmapped at free.
    void* records = std::malloc(40u << 20);
    ASSERT_NE(records, nullptr);
    static_cast<char*>(records)[0] = 1;
    EXPECT_EQ(mallinfo2().hblks, mapped);
    const size_t heap = mallinfo2().arena;
    std::free(records);
    EXPECT_EQ(mallinfo2().arena, heap); // kept for the next open, not given back
#endif
}
