// Amplitude, phase and frequency, sample by sample.
#include "engine/core/PhaseAndFrequency.h"

#include "engine/core/Arctangent.h"
#include "engine/core/PolarWalk.h"

#include <algorithm>
#include <cmath>

namespace emd::detail {

void Modulus(const double* re, const double* im, std::size_t n, double* modulus)
{
    double largest = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        largest = std::max({largest, std::fabs(re[i]), std::fabs(im[i])});
    // Squares of values near 1 neither overflow nor underflow; multiplying
    // by a power of 2 and dividing by it again changes no bit in between,
    // so the scale only matters where the plain sum would have failed. (The
    // clamp keeps both factors finite for a row of subnormal values.)
    const int exponent = largest > 0.0 ? std::clamp(std::ilogb(largest), -1000, 1000) : 0;
    const double down = std::ldexp(1.0, -exponent);
    const double up = std::ldexp(1.0, exponent);
    for (std::size_t i = 0; i < n; ++i) {
        const double a = re[i] * down;
        const double b = im[i] * down;
        modulus[i] = std::sqrt(a * a + b * b) * up;
    }
}

void UnwrappedPhase(const double* re, const double* im, std::size_t n, double* phase)
{
    double turns = 0.0;
    double previous = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double wrapped = Arctangent(im[i], re[i]);
        if (i > 0) {
            const double step = wrapped - previous;
            if (step > kPi)
                turns -= 1.0;
            else if (step < -kPi)
                turns += 1.0;
        }
        previous = wrapped;
        phase[i] = wrapped + kTwoPi * turns;
    }
}

void FrequencyFromPhase(const double* phase, std::size_t n, double step, double* frequency)
{
    if (n == 1) {
        frequency[0] = std::nan("");
        return;
    }
    const double oneSided = kTwoPi * step;
    const double central = kTwoPi * (2.0 * step);
    frequency[0] = (phase[1] - phase[0]) / oneSided;
    for (std::size_t i = 1; i + 1 < n; ++i)
        frequency[i] = (phase[i + 1] - phase[i - 1]) / central;
    frequency[n - 1] = (phase[n - 1] - phase[n - 2]) / oneSided;
}

} // namespace emd::detail
