// The synthetic test signal: seven sines whose phase and amplitude jitter at
// random from sample to sample.
//
// One thread at a time: both functions draw from the C library's rand(),
// whose state the whole process shares, so calls on several threads would
// interleave their draws.
#pragma once

#include <emd/Export.h>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

EMD_EXPORT_BEGIN

struct SignalComponent {
    double Fr;   // frequency, cycles per unit of the abscissa
    double Amp;  // amplitude
    double KPh;  // phase-jitter coefficient: the phase moves by up to +-pi*KPh
    double KAmp; // amplitude-jitter coefficient: the amplitude scales by 1 +- KAmp
};

// Writes n samples of the sum of the seven components: X[i] is accumulated
// from 0 in steps of 0.001 and Y[i] is the jittered sum at X[i].
// Draws exactly 2 * 7 * n numbers from the C library's rand(), which it never
// seeds, so each call continues the sequence where the previous one stopped.
// X and Y must hold at least n doubles.
void GenerateTestSignal(const SignalComponent comps[7], int n, double* X, double* Y);

namespace emd {

using ::GenerateTestSignal;
using ::SignalComponent;

// The components the desktop window opens with.
inline constexpr std::array<SignalComponent, 7> kDefaultComponents = {{
    {5000, 10, 0.01, 2},
    {1000, 10, 0.01, 2},
    {500, 10, 0.01, 2},
    {100, 10, 0.01, 2},
    {50, 50, 0.01, 2},
    {10, 100, 0.01, 2},
    {1, 500, 0.01, 2},
}};

// The window's sample count.
inline constexpr std::size_t kTestSignalSamples = 2000;

struct SampledSignal {
    std::vector<double> x;
    std::vector<double> y;
};

// GenerateTestSignal into vectors of their own. With a seed, the C library's
// generator is seeded first (std::srand); 1 gives the window's first signal
// after start. Throws std::invalid_argument when n exceeds 2^31 - 1.
SampledSignal TestSignal(const std::array<SignalComponent, 7>& components = kDefaultComponents,
                         std::size_t n = kTestSignalSamples,
                         std::optional<unsigned> seed = std::nullopt);

} // namespace emd

EMD_EXPORT_END
