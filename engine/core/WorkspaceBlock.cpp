// One allocation, handed out in aligned pieces.
#include "engine/core/WorkspaceBlock.h"

#include "engine/core/FreshMemory.h"

#include <cstdint>
#include <stdexcept>

namespace emd::detail {

WorkspaceBlock::WorkspaceBlock(std::size_t bytes)
    : storage_(new unsigned char[bytes + kAlignment]), left_(bytes)
{
    const auto start = reinterpret_cast<std::uintptr_t>(storage_.get());
    next_ = storage_.get() + (kAlignment - start % kAlignment) % kAlignment;
    // A block of many megabytes is new memory on every call; its whole 2 MiB
    // pages are then to be huge pages, faulted in 512 at a time.
    AdviseHugePages(next_, bytes);
}

void* WorkspaceBlock::TakeBytes(std::size_t bytes)
{
    if (bytes > left_)
        throw std::logic_error("a workspace took more than the room it asked for");
    void* piece = next_;
    next_ += bytes;
    left_ -= bytes;
    return piece;
}

} // namespace emd::detail
