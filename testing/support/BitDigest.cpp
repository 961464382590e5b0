#include "testing/support/BitDigest.h"

#include <cstring>

namespace support {

std::uint64_t BitDigest(emd::Span<const double> values)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const double v : values) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= 0x100000001b3u;
        }
    }
    return hash;
}

} // namespace support
