// The attributes written into the caller's arrays with a workspace kept from
// call to call: the same bits as Instantaneous for every method, whatever
// the rows' placement in memory and the lengths and methods before; rows of
// extreme values, whose modulus the plain scaled form takes; and arrays of
// the wrong size refused.
#include "Signals.h"

#include <emd/Hilbert.h>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using emd::FrequencyMethod;
using emd::InstantaneousOptions;
using emd::InstantaneousResult;

InstantaneousOptions With(FrequencyMethod method)
{
    InstantaneousOptions options;
    options.method = method;
    return options;
}

// Modes of n samples, row after row.
std::vector<double> Modes(std::size_t n, std::size_t count)
{
    std::vector<double> modes;
    for (std::size_t k = 0; k < count; ++k) {
        const KnownSignal s = AmFm(n, 0.2 + 0.1 * static_cast<double>(k), 130.0 + 20.0 * static_cast<double>(k));
        modes.insert(modes.end(), s.y.begin(), s.y.end());
    }
    return modes;
}

// The attributes written at `offset` values into arrays of the caller's, so
// that the rows start off FFTW's 16-byte boundaries for odd offsets.
InstantaneousResult Into(const std::vector<double>& modes, std::size_t n, std::size_t offset,
                         FrequencyMethod method, emd::InstantaneousWorkspace& workspace)
{
    const std::size_t values = modes.size();
    std::vector<double> amplitude(values + offset), phase(values + offset), frequency(values + offset);
    emd::InstantaneousInto(modes, n, std::nullopt,
                           {{amplitude.data() + offset, values},
                            {phase.data() + offset, values},
                            {frequency.data() + offset, values}},
                           workspace, With(method));
    InstantaneousResult r;
    r.amplitude.assign(amplitude.begin() + static_cast<std::ptrdiff_t>(offset), amplitude.end());
    r.phase.assign(phase.begin() + static_cast<std::ptrdiff_t>(offset), phase.end());
    r.frequency.assign(frequency.begin() + static_cast<std::ptrdiff_t>(offset), frequency.end());
    return r;
}

bool Same(const InstantaneousResult& a, const InstantaneousResult& b)
{
    return SameBits(a.amplitude, b.amplitude) && SameBits(a.phase, b.phase) && SameBits(a.frequency, b.frequency);
}

// One workspace through lengths even and odd (an odd length puts every
// other mode off a 16-byte boundary), methods in turn, rows on and off
// FFTW's boundaries: every call the bits of Instantaneous.
TEST(InstantaneousInto, GivesInstantaneousBitsWithOneWorkspaceThroughManyCalls)
{
    emd::InstantaneousWorkspace workspace;
    for (const std::size_t n : {4096, 3001, 4096}) {
        const std::vector<double> modes = Modes(n, 3);
        for (const FrequencyMethod method : kMethods) {
            const InstantaneousResult expected = emd::Instantaneous(modes, n, std::nullopt, With(method));
            for (const std::size_t offset : {0, 1}) {
                EXPECT_TRUE(Same(Into(modes, n, offset, method, workspace), expected))
                    << MethodName(method) << ", " << n << " samples, offset " << offset;
            }
            EXPECT_TRUE(Same(emd::Instantaneous(modes, n, std::nullopt, With(method), workspace), expected))
                << MethodName(method) << ", " << n << " samples, vectors";
        }
    }
}

// A mode times a power of two gives the amplitude times that power and the
// same phase, bit for bit, even where the squares of the analytic signal
// would overflow or underflow unscaled (the walk then leaves the modulus to
// the scaled plain form, from the transform made again); and a mode of
// zeros, amplitude 0 and phase 0.
TEST(InstantaneousInto, ScalesExactlyWithTheMode)
{
    const std::size_t n = 2000;
    const std::vector<double> mode = Modes(n, 1);
    const InstantaneousResult plain = emd::Instantaneous(mode, n);
    for (const int exponent : {700, -600}) {
        std::vector<double> scaled = mode;
        for (double& v : scaled)
            v = std::ldexp(v, exponent);
        emd::InstantaneousWorkspace workspace;
        for (const std::size_t offset : {0, 1}) {
            const InstantaneousResult r = Into(scaled, n, offset, FrequencyMethod::Hilbert, workspace);
            std::vector<double> amplitude = r.amplitude;
            for (double& v : amplitude)
                v = std::ldexp(v, -exponent);
            EXPECT_TRUE(SameBits(amplitude, plain.amplitude)) << exponent << ", offset " << offset;
            EXPECT_TRUE(SameBits(r.phase, plain.phase)) << exponent << ", offset " << offset;
        }
    }
    const InstantaneousResult zero = emd::Instantaneous(std::vector<double>(n, 0.0), n);
    EXPECT_EQ(zero.amplitude, std::vector<double>(n, 0.0));
    EXPECT_EQ(zero.phase, std::vector<double>(n, 0.0));
}

TEST(InstantaneousInto, RefusesArraysOfAnotherSize)
{
    const std::vector<double> modes = Modes(100, 2);
    std::vector<double> right(200), wrong(199);
    emd::InstantaneousWorkspace workspace;
    try {
        emd::InstantaneousInto(modes, 100, std::nullopt, {right, wrong, right}, workspace);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "out must hold 200 values (one per sample of every mode) in each "
                                         "of amplitude, phase and frequency");
    }
}

} // namespace
