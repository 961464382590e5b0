// Large blocks of fresh memory made ready to be written in full. Private to
// the engine; the spectral library uses it too.
#pragma once

#include <emd/Export.h>

#include <cstddef>
#include <vector>

// Exported beside the public API: emd::spectral and emd::diagnostics,
// libraries of their own in a shared build, call it.
EMD_EXPORT_BEGIN

namespace emd::detail {

// Readies [begin, begin + bytes), memory that is about to be written in
// full, so that the first writes do not fault page by page: its pages are
// mapped at once, in one call, and where it spans whole 2 MiB pages, those
// are to be backed by huge pages (one mapping for 512 pages). On a virtual
// machine a page fault costs microseconds to tens of microseconds, so that
// writing a block of megabytes for the first time takes several times
// longer than writing it again; mapped in one call, it takes about a fifth
// as long, and as huge pages about a tenth. Pages already mapped stay as
// they are, and no value changes. Advice only: does nothing where the
// system has no such advice (anything but Linux, kernels before 5.14 for the
// mapping) or refuses it (transparent huge pages turned off), and nothing
// for blocks of less than 64 KiB.
void PrepareFreshMemory(void* begin, std::size_t bytes);

// Asks only that the whole 2 MiB pages within [begin, begin + bytes) be
// backed by huge pages as they are first touched, without mapping anything
// now: for blocks of many megabytes that are written only in part. The same
// advice, and nothing below 4 MiB.
void AdviseHugePages(void* begin, std::size_t bytes);

// A vector of `count` zeros, its memory readied as above before the zeros
// are written: for results of many megabytes.
std::vector<double> FreshZeros(std::size_t count);

} // namespace emd::detail

EMD_EXPORT_END
