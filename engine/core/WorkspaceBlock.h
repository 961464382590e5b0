// One allocation carved into the arrays of a workspace. Private to the
// engine.
#pragma once

#include <cstddef>
#include <memory>

namespace emd::detail {

// A block of memory that hands out consecutive arrays, each on a 64-byte
// boundary, until it is used up. A sifting workspace is a dozen arrays; in
// one block, the C library's allocator keeps it for the next workspace of
// its size once it is freed (its threshold for handing memory back to the
// system follows the largest block freed), where a dozen smaller arrays went
// back to the system and were faulted in afresh on every call. Its memory is
// not touched here: an array's pages are mapped as they are first written,
// so the part of a list that a signal never fills costs nothing.
class WorkspaceBlock {
public:
    // Room for exactly what the pieces of `bytes` (a sum of Bytes) take.
    explicit WorkspaceBlock(std::size_t bytes);

    // The room an array of `count` values of type T takes in a block.
    template <typename T>
    static std::size_t Bytes(std::size_t count)
    {
        return (count * sizeof(T) + kAlignment - 1) / kAlignment * kAlignment;
    }

    // The next `count` values. Throws std::logic_error past the end (a
    // workspace that takes more than it asked room for).
    template <typename T>
    T* Take(std::size_t count)
    {
        return static_cast<T*>(TakeBytes(Bytes<T>(count)));
    }

private:
    static constexpr std::size_t kAlignment = 64;

    void* TakeBytes(std::size_t bytes);

    std::unique_ptr<unsigned char[]> storage_;
    unsigned char* next_;
    std::size_t left_;
};

} // namespace emd::detail
