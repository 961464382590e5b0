// The modes of a decomposition as one block of rows, filled while the
// decomposition runs, for a 2-D array to take over without another copy.
#pragma once

#include <cstddef>

// Rows of rowLength doubles, one after another in one block from std::malloc
// that grows as rows are appended. Room for the expected number of rows is
// reserved up front: a block that large comes straight from the system, and
// its untouched pages cost nothing until written.
class ModeRows {
public:
    ModeRows(std::size_t rowLength, std::size_t expectedRows);
    ~ModeRows();
    ModeRows(const ModeRows&) = delete;
    ModeRows& operator=(const ModeRows&) = delete;

    // Copies rowLength doubles from row into a new last row; returns that row.
    // Throws std::bad_alloc when the block cannot grow.
    const double* Append(const double* row);
    std::size_t Count() const { return count_; }
    // Hands the block (Count() rows, trimmed to them) to a new owner, who
    // frees it with std::free; null when there are no values. Leaves this
    // object empty.
    double* Release();

private:
    void Reserve(std::size_t rows);

    std::size_t rowLength_;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
    double* block_ = nullptr;
};
