// A decomposition keeps no memory once it returns: its working memory belongs
// to the call, not to the thread that made it. Resident memory is read from
// /proc/self/statm after glibc has handed its free memory back (malloc_trim),
// so that only memory something still holds is counted.
#include <emd/Decompose.h>
#include "testing/support/Signals.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define EMD_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define EMD_SANITIZED_ALLOCATOR 1
#endif

#if defined(__linux__) && defined(__GLIBC__) && !defined(EMD_SANITIZED_ALLOCATOR)
#define EMD_MEASURES_RESIDENT_MEMORY 1
#include <fstream>
#include <malloc.h>
#include <unistd.h>
#endif

namespace {

#if defined(EMD_MEASURES_RESIDENT_MEMORY)

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double ResidentMegabytesAfterTrim()
{
    malloc_trim(0);
    return ResidentMegabytes();
}

#endif

// 10^6 samples of noise (a knot at almost every sample, so that every knot
// list is written through) sifted for one pass: the call's working memory,
// about 92 bytes a sample, is resident while it runs.
TEST(ThreadMemory, ADecompositionOnAWorkerThreadKeepsNothingOnceItReturns)
{
#if !defined(EMD_MEASURES_RESIDENT_MEMORY)
    GTEST_SKIP() << "reads /proc/self/statm and trims glibc's heap; a sanitizer's allocator keeps freed memory";
#else
    const std::size_t n = 1000000;
    const std::vector<double> y = support::Noise(n, 1);
    emd::SiftOptions onePass;
    onePass.maxModes = 1;
    onePass.maxPasses = 1;

    const double before = ResidentMegabytesAfterTrim();
    double withResult = 0.0;
    double afterCall = 0.0;
    std::thread worker([&] {
        {
            const emd::Decomposition d = emd::Decompose(y, std::nullopt, onePass);
            ASSERT_EQ(d.modeCount, 1u);
            withResult = ResidentMegabytesAfterTrim();
        }
        afterCall = ResidentMegabytesAfterTrim();
    });
    worker.join();
    const double afterThread = ResidentMegabytesAfterTrim();

    RecordProperty("with_result_mb", std::to_string(withResult - before));
    RecordProperty("after_call_mb", std::to_string(afterCall - before));
    RecordProperty("after_thread_mb", std::to_string(afterThread - before));
    // The result (a mode and the residue, 16 MB) shows while it is held, so
    // the measure sees memory of this size.
    EXPECT_GT(withResult - before, 12.0);
    // The workspace alone would be about 92 MB.
    EXPECT_LT(afterCall - before, 8.0) << "kept by the thread after the call";
    EXPECT_LT(afterThread - before, 8.0) << "kept after the thread ended";
#endif
}

} // namespace
