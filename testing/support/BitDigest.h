// A digest of values' bit patterns, for tests that pin results which must be
// the same on every machine.
#pragma once

#include <emd/Span.h>

#include <cstdint>

namespace support {

// FNV-1a (64 bits) of the values' bit patterns, byte by byte from the least
// significant, value after value.
std::uint64_t BitDigest(emd::Span<const double> values);

} // namespace support
