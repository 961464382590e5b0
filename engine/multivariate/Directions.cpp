// The directions of a multivariate pass: the Hammersley points put on the
// sphere (emd/Multivariate.h).
#include <emd/Multivariate.h>

#include "engine/core/Cycles.h"

#include <cmath>
#include <cstdint>

namespace emd {

namespace {

bool IsPrime(std::uint64_t v)
{
    for (std::uint64_t f = 2; f * f <= v; ++f)
        if (v % f == 0)
            return false;
    return v >= 2;
}

// d's base-b digits mirrored about the point.
double RadicalInverse(std::uint64_t d, std::uint64_t b)
{
    std::uint64_t mirrored = 0;
    std::uint64_t power = 1;
    // For d = 6 in base 2, digits 110, mirrored runs 0, 1, 3 and power 2, 4, 8, giving 3/8 =
    // 0.375.
    for (; d > 0; d /= b) {
        mirrored = mirrored * b + d % b;
        power *= b;
    }
    return static_cast<double>(mirrored) / static_cast<double>(power);
}

} // namespace

std::vector<double> HammersleyDirections(std::size_t channels, std::size_t directions)
{
    std::vector<double> u(channels * directions);
    if (channels == 1) {
        // The unit sphere of one channel has only two points, so the directions alternate between
        // them.
        for (std::size_t d = 0; d < directions; ++d)
            u[d] = d % 2 == 0 ? 1.0 : -1.0;
        return u;
    }
    std::vector<std::uint64_t> bases;
    // One prime base for each channel after the second; two channels need none.
    for (std::uint64_t b = 2; bases.size() + 2 < channels; ++b)
        if (IsPrime(b))
            bases.push_back(b);
    for (std::size_t d = 0; d < directions; ++d) {
        double* w = u.data() + d * channels;
        detail::SinCosCycles(static_cast<double>(d) / static_cast<double>(directions), w[1], w[0]);
        // Each further coordinate keeps the length 1: s^2 + (1 - 2u)^2 = 4u(1 - u) + 1 - 4u + 4u^2
        // = 1. For d = 0, u is 0, so the earlier coordinates shrink to 0 and w[j] is 1.
        for (std::size_t j = 2; j < channels; ++j) {
            const double uj = RadicalInverse(d, bases[j - 2]);
            const double s = 2.0 * std::sqrt(uj * (1.0 - uj));
            for (std::size_t k = 0; k < j; ++k)
                w[k] = s * w[k];
            w[j] = 1.0 - 2.0 * uj;
        }
    }
    return u;
}

} // namespace emd
