// The engine's memory helpers: a workspace block hands out aligned pieces up
// to its room and no further; fresh memory readied ahead is written with a
// fraction of the page faults that fresh memory takes otherwise (counted by
// the system, so whatever the load of the machine).
#include "engine/core/FreshMemory.h"
#include "engine/core/WorkspaceBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/resource.h>
#endif

namespace {

using emd::detail::WorkspaceBlock;

TEST(WorkspaceBlock, HandsOutAlignedPiecesUpToItsRoomAndNoFurther)
{
    const std::size_t bytes = WorkspaceBlock::Bytes<int>(5) + WorkspaceBlock::Bytes<double>(9) +
                              WorkspaceBlock::Bytes<std::uint64_t>(1);
    WorkspaceBlock block(bytes);
    int* ints = block.Take<int>(5);
    double* doubles = block.Take<double>(9);
    std::uint64_t* words = block.Take<std::uint64_t>(1);
    for (const void* piece : {static_cast<const void*>(ints), static_cast<const void*>(doubles),
                              static_cast<const void*>(words)})
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<char*>(doubles) - reinterpret_cast<char*>(ints), 64);
    EXPECT_EQ(reinterpret_cast<char*>(words) - reinterpret_cast<char*>(doubles), 128);
    std::fill(doubles, doubles + 9, 1.5); // the pieces are memory of their own
    EXPECT_THROW(block.Take<double>(1), std::logic_error);
}

TEST(FreshZeros, AreZerosOfTheCountAsked)
{
    for (const std::size_t count : {std::size_t{0}, std::size_t{3}, std::size_t{1} << 20}) {
        const std::vector<double> zeros = emd::detail::FreshZeros(count);
        ASSERT_EQ(zeros.size(), count);
        EXPECT_TRUE(std::all_of(zeros.begin(), zeros.end(), [](double v) { return v == 0.0 && !std::signbit(v); }));
    }
}

#if defined(__linux__)
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

enum class Readied { No, ByTheEngine, ByTheSystemItself };

// The page faults taken by writing every byte of a fresh 16 MiB block,
// readied first or not.
long FaultsWriting(Readied readied)
{
    const std::size_t bytes = std::size_t{16} << 20;
    void* const block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    if (readied == Readied::ByTheEngine)
        emd::detail::PrepareFreshMemory(block, bytes);
#if defined(MADV_POPULATE_WRITE)
    if (readied == Readied::ByTheSystemItself)
        madvise(block, bytes, MADV_POPULATE_WRITE);
#endif
    const long before = MinorFaults();
    std::memset(block, 1, bytes);
    const long faults = MinorFaults() - before;
    munmap(block, bytes);
    return faults;
}

TEST(PrepareFreshMemory, LeavesTheFirstWritesAlmostNoPageFaults)
{
    const long plain = FaultsWriting(Readied::No);
    // Advice the system (an older kernel, an emulator) leaves unheeded
    // cannot save anything, and the engine's call is then rightly a no-op.
    if (FaultsWriting(Readied::ByTheSystemItself) >= plain / 20)
        GTEST_SKIP() << "this system does not map memory ahead on advice";
    EXPECT_LT(FaultsWriting(Readied::ByTheEngine), plain / 20) << "against " << plain << " unreadied";
}
#endif

} // namespace
