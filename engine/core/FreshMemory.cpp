// madvise where the system has it.
#include "engine/core/FreshMemory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace emd::detail {

namespace {

constexpr std::size_t kPageBytes = std::size_t{1} << 12;
constexpr std::size_t kHugePageBytes = std::size_t{1} << 21;
// Below this, a block is a few pages, and their faults cost less than a call.
constexpr std::size_t kSmallestMapped = 16 * kPageBytes;
// Below two huge pages, a block holds at most one whole one.
constexpr std::size_t kSmallestHuge = 2 * kHugePageBytes;

#if defined(__linux__) && defined(MADV_HUGEPAGE)
std::uintptr_t Up(std::uintptr_t address, std::size_t unit)
{
    return (address + unit - 1) & ~(std::uintptr_t{unit} - 1);
}

std::uintptr_t Down(std::uintptr_t address, std::size_t unit)
{
    return address & ~(std::uintptr_t{unit} - 1);
}

// Advice: a refusal leaves the memory as it was, which is fine.
void Advise(std::uintptr_t first, std::uintptr_t last, int advice)
{
    if (last > first)
        static_cast<void>(madvise(reinterpret_cast<void*>(first), last - first, advice));
}

void Huge(void* begin, std::size_t bytes)
{
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    if (bytes >= kSmallestHuge)
        Advise(Up(start, kHugePageBytes), Down(start + bytes, kHugePageBytes), MADV_HUGEPAGE);
}

void Prepare(void* begin, std::size_t bytes)
{
    Huge(begin, bytes);
#if defined(MADV_POPULATE_WRITE)
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    Advise(Up(start, kPageBytes), Down(start + bytes, kPageBytes), MADV_POPULATE_WRITE);
#endif
}
#else
void Huge(void*, std::size_t) {}
void Prepare(void*, std::size_t) {}
#endif

} // namespace

void PrepareFreshMemory(void* begin, std::size_t bytes)
{
    if (bytes >= kSmallestMapped)
        Prepare(begin, bytes);
}

void AdviseHugePages(void* begin, std::size_t bytes)
{
    Huge(begin, bytes);
}

std::vector<double> FreshZeros(std::size_t count)
{
    std::vector<double> values;
    values.reserve(count);
    PrepareFreshMemory(values.data(), count * sizeof(double));
    values.resize(count);
    return values;
}

} // namespace emd::detail
