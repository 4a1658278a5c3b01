/*
 * Tests of KShMem, which opens a named shared memory object made by TestSharedMemory and maps
 * views of it. Open gives full access by default. Map(offset, count) refuses views past the end of
 * the object, negative values and offsets that are not on a page boundary. A count of 0 maps to
 * the end, and SetKnownSize trims a view when the known size reaches past the offset.
 * SetAccessFromProtection maps the read-only and read-write protections to view access and leaves
 * access unchanged for any other value.
 */
#include "base/KShMem.h"

#include "TestSharedMemory.h"
#include "base/KStr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>

namespace {

using quill::test::TestSharedMemory;

// The process id keeps the objects of parallel runs apart, and each test makes the object afresh.
const std::string kName = "quill-test-shmem-" + std::to_string(::getpid());

TEST(SharedMemory, MapsWhatAnotherProcessWrote) {
    TestSharedMemory made(kName, 16);
    ASSERT_TRUE(made.Valid());
    ASSERT_TRUE(made.Write("0123456789abcdef", 16));

    KShMem memory;
    ASSERT_TRUE(memory.Open(KStr::Utf8(kName)));
    EXPECT_EQ(memory.ViewAccess(), KShMem::kMapAllAccess);
    // 0 means no size has been set.
    EXPECT_EQ(memory.KnownSize(), 0);
    ASSERT_TRUE(memory.Map(0, 16));
    ASSERT_EQ(memory.ViewBytes(), 16);
    EXPECT_EQ(std::memcmp(memory.View(), "0123456789abcdef", 16), 0);
    EXPECT_TRUE(memory.Unmap());
    EXPECT_EQ(memory.View(), nullptr);
    EXPECT_FALSE(memory.Unmap()) << "nothing mapped any more";
    ASSERT_TRUE(memory.Map(0, 0)) << "0 maps to the end";
    EXPECT_EQ(memory.ViewBytes(), 16);
    memory.Close();
    // Close drops the mapping handle, so later Maps fail.
    EXPECT_EQ(memory.MappingHandle(), KShMem::kNoHandle);
    EXPECT_FALSE(memory.Map(0, 16));
}

TEST(SharedMemory, RefusesViewsPastTheEndInsteadOfFaultingLater) {
    TestSharedMemory made(kName, 8);
    ASSERT_TRUE(made.Valid());
    KShMem memory;
    ASSERT_TRUE(memory.Open(KStr::Utf8(kName)));
    EXPECT_FALSE(memory.Map(0, 16));
    EXPECT_FALSE(memory.Map(0, -1));
    EXPECT_FALSE(memory.Map(-4096, 4));
    EXPECT_FALSE(memory.Map(1, 4)) << "offsets must fall on a page";
    EXPECT_TRUE(memory.Map(0, 8));
}

TEST(SharedMemory, AKnownSizeCutsTheView) {
    TestSharedMemory made(kName, 4096 * 2);
    ASSERT_TRUE(made.Valid());
    KShMem memory;
    ASSERT_TRUE(memory.Open(KStr::Utf8(kName)));
    memory.SetKnownSize(100);
    ASSERT_TRUE(memory.Map(0, 4096));
    // A known size of 100 trims the 4096 bytes asked for to 100.
    EXPECT_EQ(memory.ViewBytes(), 100);
    EXPECT_FALSE(memory.Map(0, -5)) << "no cut applies: a negative count fails";
    ASSERT_TRUE(memory.Map(4096, 10)) << "nothing left of the known size: to the end";
    // Offset 4096 is past the known size of 100, so the view runs to the object's end at 8192,
    // which gives 4096 bytes although 10 were asked.
    EXPECT_EQ(memory.ViewBytes(), 4096);
}

TEST(SharedMemory, OpenFailsForMissingAndMalformedNames) {
    KShMem memory;
    EXPECT_FALSE(memory.Open(KStr::Utf8(kName + "-missing")));
    EXPECT_FALSE(memory.Open(KStr("")));
    EXPECT_FALSE(memory.Open(KStr("a/b")));
    EXPECT_EQ(memory.MappingHandle(), KShMem::kNoHandle);
}

TEST(SharedMemory, AccessFollowsTheTwoKnownProtections) {
    struct Case {
        uint32_t protection;
        uint32_t access;
    };
    // Every row uses the same object, so an unknown protection keeps the access set by the row
    // before it.
    constexpr Case kCases[] = {
        {KShMem::kPageReadOnly, KShMem::kMapRead},
        {KShMem::kPageReadWrite, KShMem::kMapWrite},
        {0x40, KShMem::kMapWrite}, // unknown: unchanged from the row before
        {1, KShMem::kMapWrite},
    };
    KShMem memory;
    for (const Case& c : kCases) {
        memory.SetAccessFromProtection(c.protection);
        EXPECT_EQ(memory.ViewAccess(), c.access) << "protection " << c.protection;
    }
}

TEST(SharedMemory, AReadViewSeesLaterWrites) {
    TestSharedMemory made(kName, 16);
    ASSERT_TRUE(made.Valid());
    KShMem memory;
    ASSERT_TRUE(memory.Open(KStr::Utf8(kName)));
    memory.SetAccessFromProtection(KShMem::kPageReadOnly);
    ASSERT_TRUE(memory.Map(0, 16));
    // Writes 'z' at offset 3 after the view is mapped, and the view already shows it.
    ASSERT_TRUE(made.Write("z", 1, 3));
    EXPECT_EQ(static_cast<const char*>(memory.View())[3], 'z');
}

} // namespace
