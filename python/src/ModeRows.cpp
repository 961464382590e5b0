#include "ModeRows.h"

#include <algorithm>
#include <cstdlib>
#include <new>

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
    void* grown = std::realloc(block_, rows * rowLength_ * sizeof(double));
    if (grown == nullptr)
        throw std::bad_alloc();
    block_ = static_cast<double*>(grown);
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
