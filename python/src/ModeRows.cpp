#include "ModeRows.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace {

// Blocks from this size on are asked to be backed by huge pages, as numpy
// asks for its own large arrays: filling a fresh block of 4 KiB pages costs a
// page fault every 512 doubles, which for a million samples is a noticeable
// share of a decomposition.
const std::size_t kHugePageAdviceBytes = std::size_t{4} << 20;

void AdviseHugePages(void* block, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    if (bytes < kHugePageAdviceBytes)
        return;
    const std::uintptr_t page = 4096;
    const auto first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) / page * page;
    // Advice only: where the system has no huge pages, nothing changes.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

} // namespace

ModeRows::ModeRows(std::size_t rowLength, std::size_t expectedRows) : rowLength_(rowLength)
{
    Reserve(expectedRows);
}

ModeRows::~ModeRows()
{
    std::free(block_);
}

void ModeRows::Reserve(std::size_t rows)
{
    if (rows <= capacity_ || rowLength_ == 0)
        return;
    // A large block grows by remapping its pages, without copying them.
    const std::size_t bytes = rows * rowLength_ * sizeof(double);
    void* grown = std::realloc(block_, bytes);
    if (grown == nullptr)
        throw std::bad_alloc();
    block_ = static_cast<double*>(grown);
    AdviseHugePages(block_, bytes);
    capacity_ = rows;
}

const double* ModeRows::Append(const double* row)
{
    if (count_ == capacity_)
        Reserve(std::max<std::size_t>(2 * capacity_, 1));
    double* target = block_ + count_ * rowLength_;
    std::copy(row, row + rowLength_, target);
    ++count_;
    return target;
}

double* ModeRows::Release()
{
    if (count_ == 0 || rowLength_ == 0) {
        std::free(block_);
        block_ = nullptr;
    } else if (count_ < capacity_) {
        // Shrinking in place cannot fail in practice; if it does, the larger
        // block serves as well.
        if (void* trimmed = std::realloc(block_, count_ * rowLength_ * sizeof(double)))
            block_ = static_cast<double*>(trimmed);
    }
    double* block = block_;
    block_ = nullptr;
    capacity_ = 0;
    count_ = 0;
    return block;
}
