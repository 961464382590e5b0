// What a mode's zero crossings tell of its frequency and amplitude, half-wave
// by half-wave (emd/Masked.h), without a Fourier transform.
#include <emd/Masked.h>

#include "engine/core/KnotScan.h"

#include <cmath>
#include <cstddef>

namespace emd {

namespace {

// The sums over the half-waves between successive zero crossings: of the
// peaks a_j, of a_j * d_j and of the durations d_j, each in crossing order.
struct HalfWaveSums {
    std::size_t halfWaves = 0;
    double peaks = 0.0;
    double weightedDurations = 0.0;
    double durations = 0.0;
};

HalfWaveSums SumHalfWaves(Span<const double> v, Span<const double> x)
{
    HalfWaveSums sums;
    bool crossed = false; // a crossing has been met
    double lastCrossing = 0.0;
    double peak = 0.0;
    std::size_t a = v.size(); // the last sample that is not zero, none yet
    for (std::size_t b = 0; b < v.size(); ++b) {
        if (!(v[b] > 0.0 || v[b] < 0.0))
            continue;
        if (a < v.size() && (v[a] > 0.0) != (v[b] > 0.0)) {
            const double crossing = x[a] + (x[b] - x[a]) * (v[a] / (v[a] - v[b]));
            if (crossed) {
                const double duration = crossing - lastCrossing;
                ++sums.halfWaves;
                sums.peaks = sums.peaks + peak;
                sums.weightedDurations = sums.weightedDurations + peak * duration;
                sums.durations = sums.durations + duration;
            }
            crossed = true;
            lastCrossing = crossing;
            peak = 0.0;
        }
        peak = std::fmax(peak, std::fabs(v[b]));
        a = b;
    }
    return sums;
}

} // namespace

double ZeroCrossingFrequency(Span<const double> v, Span<const double> x)
{
    const std::size_t n = v.size();
    if (n < 2)
        return 0.0;
    const double crossings = static_cast<double>(detail::CountZeroCrossings(v.data(), n));
    return crossings / (2.0 * (x[n - 1] - x[0]));
}

double MeanFrequency(Span<const double> v, Span<const double> x)
{
    const HalfWaveSums sums = SumHalfWaves(v, x);
    if (sums.halfWaves == 0 || !(sums.weightedDurations > 0.0))
        return 0.0;
    return sums.peaks / (2.0 * sums.weightedDurations);
}

double MeanAmplitude(Span<const double> v, Span<const double> x)
{
    const HalfWaveSums sums = SumHalfWaves(v, x);
    if (sums.halfWaves == 0 || !(sums.durations > 0.0))
        return 0.0;
    return sums.weightedDurations / sums.durations;
}

} // namespace emd
