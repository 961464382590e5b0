// Instantaneous amplitude, phase and frequency against analytic truth, for
// every method; the same bits on any number of threads; and bad input.
#include "Signals.h"

#include <emd/Errors.h>
#include <emd/Hilbert.h>
#include <emd/OptionTable.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

using emd::FrequencyMethod;
using emd::Instantaneous;
using emd::InstantaneousOptions;
using emd::InstantaneousResult;

InstantaneousOptions With(FrequencyMethod method, std::optional<std::size_t> threads = std::nullopt)
{
    InstantaneousOptions options;
    options.method = method;
    options.threads = threads;
    return options;
}

InstantaneousResult Of(const KnownSignal& s, FrequencyMethod method)
{
    return Instantaneous(s.y, s.y.size(), emd::Span<const double>(s.x), With(method));
}

struct ToneCase {
    double frequency;
    double samplesPerPeriod;
    double phase;
    double start;
};

class PureTone : public ::testing::TestWithParam<std::tuple<FrequencyMethod, ToneCase>> {};

// 50 periods of a tone: frequency and amplitude within 0.1 % once the first
// and last 5 % are set aside, in cycles per unit of x.
TEST_P(PureTone, GivesItsFrequencyAndAmplitude)
{
    const auto [method, c] = GetParam();
    const KnownSignal s = Tone(c.frequency, 1.7, c.phase, c.samplesPerPeriod, 50.0, c.start);
    const InstantaneousResult r = Of(s, method);
    const std::size_t n = s.y.size();
    EXPECT_LE(WorstRelativeError(r.frequency, s.frequency, n / 20, n - n / 20), 1e-3);
    EXPECT_LE(WorstRelativeError(r.amplitude, s.amplitude, n / 20, n - n / 20), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Tones, PureTone,
    ::testing::Combine(::testing::ValuesIn(kMethods),
                       ::testing::Values(ToneCase{2.5, 20.0, 0.3, 0.0}, ToneCase{0.01, 8.0, -2.0, 5.0},
                                         ToneCase{40.0, 12.34, 1.0, -3.0},
                                         ToneCase{1.0, 37.3, 0.0, 1000.0})),
    [](const auto& test) {
        return std::string(MethodName(std::get<0>(test.param))) + "_" +
               std::to_string(test.index % 4);
    });

// Without x, frequency is in cycles per sample.
TEST(Instantaneous, WithoutAbscissaeCountsCyclesPerSample)
{
    const KnownSignal s = Tone(0.05, 1.0, 0.0, 20.0, 50.0);
    const InstantaneousResult r = Instantaneous(s.y, s.y.size());
    for (std::size_t i = 0; i < s.y.size(); ++i)
        ASSERT_NEAR(r.frequency[i], 0.05, 1e-12) << i;
}

// A linear chirp, 2 to 10 cycles per unit over 5000 samples, within 1 % of
// the true frequency away from the ends.
TEST(Instantaneous, FollowsALinearChirp)
{
    const KnownSignal s = LinearChirp(2.0, 10.0, 5000, 0.002);
    const std::size_t n = s.y.size();
    for (const FrequencyMethod method : kMethods) {
        const InstantaneousResult r = Of(s, method);
        EXPECT_LE(WorstRelativeError(r.frequency, s.frequency, n / 20, n - n / 20), 0.01)
            << MethodName(method);
    }
}

// The AM-FM wave (Huang et al. 2009): a strong, slow amplitude modulation
// (depth 0.9) of a frequency-modulated carrier. Only the analytic signal
// feels the modulation in its frequency (the Bedrosian product theorem does
// not hold exactly over a finite record); the normalised methods take the
// amplitude out first. Away from the first and last 5 %: the Hilbert
// transform within 2 %, the normalised Hilbert transform and the direct
// quadrature within 0.2 %, in frequency and in amplitude.
TEST(Instantaneous, RecoversAnAmFmWaveWithinEachMethodsTolerance)
{
    const KnownSignal s = AmFm(2048, 0.9, 200.0);
    const std::size_t n = s.y.size();
    const struct {
        FrequencyMethod method;
        double tolerance;
    } cases[] = {{FrequencyMethod::Hilbert, 0.02},
                 {FrequencyMethod::NormalizedHilbert, 0.002},
                 {FrequencyMethod::DirectQuadrature, 0.002}};
    for (const auto& c : cases) {
        const InstantaneousResult r = Of(s, c.method);
        EXPECT_LE(WorstRelativeError(r.frequency, s.frequency, n / 20, n - n / 20), c.tolerance)
            << MethodName(c.method);
        EXPECT_LE(WorstRelativeError(r.amplitude, s.amplitude, n / 20, n - n / 20), c.tolerance)
            << MethodName(c.method);
    }
}

// The normalisation divides by the envelope until it is 1 within 1e-6 on
// either side: a mode whose amplitude is below 1 everywhere needs several
// rounds, as one above 1 does (0.5 (1 + 0.6 cos(2 pi i / 500)) times a carrier
// of period 25: within 5e-6 of its amplitude in the middle 90 % after them,
// 7e-4 after one).
TEST(Instantaneous, NormalisesAnAmplitudeBelowOneAsFarAsOneAboveIt)
{
    const std::size_t n = 1000;
    std::vector<double> y(n);
    std::vector<double> amplitude(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i);
        amplitude[i] = 0.5 * (1.0 + 0.6 * std::cos(2.0 * kPi * t / 500.0));
        y[i] = amplitude[i] * std::cos(2.0 * kPi * t / 25.0);
    }
    for (const FrequencyMethod method : {FrequencyMethod::NormalizedHilbert, FrequencyMethod::DirectQuadrature}) {
        const InstantaneousResult r = Instantaneous(y, n, std::nullopt, With(method));
        for (std::size_t i = n / 20; i < n - n / 20; ++i)
            ASSERT_NEAR(r.amplitude[i], amplitude[i], 1e-5) << MethodName(method) << ", sample " << i;
    }
}

// The analytic signal's real part is the mode itself, and so is the direct
// quadrature's: amplitude times cos(phase) gives the mode back, to rounding.
TEST(Instantaneous, AmplitudeAndPhaseGiveTheModeBack)
{
    const KnownSignal s = AmFm(1000, 0.5, 300.0);
    for (const FrequencyMethod method : {FrequencyMethod::Hilbert, FrequencyMethod::DirectQuadrature}) {
        const InstantaneousResult r = Of(s, method);
        for (std::size_t i = 0; i < s.y.size(); ++i)
            ASSERT_NEAR(r.amplitude[i] * std::cos(r.phase[i]), s.y[i], 1e-12)
                << MethodName(method) << ", sample " << i;
    }
}

// The smallest records: one sample has no frequency; two samples alternating
// in sign are a wave at the Nyquist frequency, half a cycle per sample.
TEST(Instantaneous, HandlesTheSmallestRecords)
{
    for (const FrequencyMethod method : kMethods) {
        const InstantaneousResult one = Instantaneous(std::vector<double>{-2.0}, 1, std::nullopt, With(method));
        EXPECT_EQ(one.amplitude[0], 2.0) << MethodName(method);
        EXPECT_TRUE(std::isnan(one.frequency[0])) << MethodName(method);
    }
    const InstantaneousResult two = Instantaneous(std::vector<double>{1.0, -1.0}, 2);
    EXPECT_EQ(two.amplitude, (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(two.frequency, (std::vector<double>{0.5, 0.5}));
}

// Several modes: row k of each attribute is that of mode k alone, whatever
// the thread count, and so when many calls run at once on records of many
// lengths (each length planned once, and more lengths than are kept).
TEST(Instantaneous, GivesTheSameBitsOnAnyThreadsAndFromAnyThread)
{
    const std::size_t n = 9000;
    std::vector<double> modes;
    for (std::size_t k = 0; k < 5; ++k) {
        const KnownSignal s = AmFm(n, 0.1 * static_cast<double>(k), 150.0 + 40.0 * static_cast<double>(k));
        modes.insert(modes.end(), s.y.begin(), s.y.end());
    }
    for (const FrequencyMethod method : kMethods) {
        const InstantaneousResult serial = Instantaneous(modes, n, std::nullopt, With(method, 1));
        for (const std::size_t threads : {2, 3, 8}) {
            const InstantaneousResult shared = Instantaneous(modes, n, std::nullopt, With(method, threads));
            EXPECT_TRUE(SameBits(shared.amplitude, serial.amplitude) && SameBits(shared.phase, serial.phase) &&
                        SameBits(shared.frequency, serial.frequency))
                << MethodName(method) << ", " << threads << " threads";
        }
        const InstantaneousResult alone =
            Instantaneous(emd::Span<const double>(modes.data() + 3 * n, n), n, std::nullopt, With(method, 1));
        EXPECT_TRUE(SameBits(alone.frequency, std::vector<double>(serial.frequency.begin() + 3 * n,
                                                                  serial.frequency.begin() + 4 * n)))
            << MethodName(method);
    }

    // Each thread runs its own length, with more lengths than the plans kept.
    std::vector<std::vector<double>> records;
    std::vector<InstantaneousResult> expected;
    for (std::size_t t = 0; t < 7; ++t) {
        records.push_back(AmFm(3000 + 131 * t, 0.3, 170.0).y);
        expected.push_back(Instantaneous(records.back(), records.back().size()));
    }
    std::vector<InstantaneousResult> got(records.size());
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < records.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                got[t] = Instantaneous(records[t], records[t].size());
        });
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < records.size(); ++t)
        EXPECT_TRUE(SameBits(got[t].phase, expected[t].phase) && SameBits(got[t].amplitude, expected[t].amplitude))
            << "thread " << t;
}

// No thread at all cannot run: refused, as the ensembles and batches refuse
// it, rather than taken as a wish for the default.
TEST(Instantaneous, RefusesNoThreads)
{
    const std::vector<double> mode = AmFm(1000, 0.3, 60.0).y;
    try {
        Instantaneous(mode, mode.size(), std::nullopt, With(FrequencyMethod::Hilbert, 0));
        ADD_FAILURE() << "no exception";
    } catch (const emd::InvalidOption& e) {
        EXPECT_EQ(std::string(e.what()), "threads must be at least 1, got 0");
    }
}

// A mode near the top of the doubles: its phase and frequency are those of
// the same mode 2^-1000 times as large, bit for bit, and its amplitude 2^1000
// times that one's (power-of-two scaling is exact), where the transforms at
// its own scale would overflow.
TEST(Instantaneous, TakesAModeNearTheTopOfTheDoublesAtItsOwnScale)
{
    const KnownSignal s = AmFm(1000, 0.3, 60.0);
    std::vector<double> large(s.y), small(s.y);
    for (std::size_t i = 0; i < s.y.size(); ++i) {
        large[i] = std::ldexp(s.y[i], 1022) / 1.5;
        small[i] = std::ldexp(s.y[i], 22) / 1.5;
    }
    for (const FrequencyMethod method : kMethods) {
        const InstantaneousResult big = Instantaneous(large, large.size(), std::nullopt, With(method));
        const InstantaneousResult reference = Instantaneous(small, small.size(), std::nullopt, With(method));
        std::vector<double> scaledBack(reference.amplitude);
        for (double& a : scaledBack)
            a = std::ldexp(a, 1000);
        EXPECT_TRUE(SameBits(big.phase, reference.phase)) << MethodName(method);
        EXPECT_TRUE(SameBits(big.frequency, reference.frequency)) << MethodName(method);
        EXPECT_TRUE(SameBits(big.amplitude, scaledBack)) << MethodName(method);
    }
}

// A square wave at the largest double: its analytic signal's modulus stands
// above the wave (the Hilbert transform of a jump grows without bound), so
// the amplitude is beyond the doubles and the call says which mode.
TEST(Instantaneous, AnAmplitudeBeyondTheDoublesThrowsNamingTheMode)
{
    const std::size_t n = 400;
    std::vector<double> modes(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        modes[i] = std::sin(2.0 * kPi * static_cast<double>(i) / 40.0);
        modes[n + i] = (i / 20) % 2 == 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    }
    for (const std::size_t threads : {1, 2}) {
        try {
            Instantaneous(modes, n, std::nullopt, With(FrequencyMethod::Hilbert, threads));
            ADD_FAILURE() << "no error, " << threads << " threads";
        } catch (const emd::Overflow& e) {
            EXPECT_NE(std::string(e.what()).find("mode 1 "), std::string::npos) << e.what();
        }
    }
}

struct BadInput {
    std::string name;
    std::vector<double> modes;
    std::size_t samples;
    std::optional<std::vector<double>> x;
    std::string message;
};

class RefusedInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(RefusedInput, ThrowsNamingTheArgument)
{
    const BadInput& c = GetParam();
    std::optional<emd::Span<const double>> x;
    if (c.x)
        x = emd::Span<const double>(*c.x);
    for (const FrequencyMethod method : kMethods) {
        try {
            Instantaneous(c.modes, c.samples, x, With(method));
            ADD_FAILURE() << "no exception for " << c.name;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

const double kNan = std::nan("");
const double kInf = INFINITY;

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedInput,
    ::testing::Values(
        BadInput{"NoModes", {}, 3, std::nullopt, "modes must hold at least one mode"},
        BadInput{"NoSamples", {1.0}, 0, std::nullopt, "modes must have at least one sample"},
        BadInput{"PartRow", {1, 2, 3, 4, 5}, 2, std::nullopt,
                 "modes must hold whole modes of 2 samples, not 5 values"},
        BadInput{"Nan", {1, 2, 3, 4, kNan, 6}, 3, std::nullopt,
                 "modes must be finite, but mode 1 is nan at sample 1"},
        BadInput{"Infinity", {1, 2, -kInf}, 3, std::nullopt,
                 "modes must be finite, but mode 0 is -inf at sample 2"},
        BadInput{"ShortX", {1, 2, 3}, 3, std::vector<double>{0, 1},
                 "x must have one value per sample of a mode (3), not 2"},
        BadInput{"NanX", {1, 2, 3}, 3, std::vector<double>{0, kNan, 2},
                 "x must be finite, but x[1] is nan"},
        BadInput{"FallingX", {1, 2, 3}, 3, std::vector<double>{0, 2, 1},
                 "x must be strictly increasing, but x[2] = 1.0 does not exceed x[1] = 2.0"},
        BadInput{"UnevenX", {1, 2, 3, 4}, 4, std::vector<double>{0, 1, 2.5, 3},
                 "x must be uniformly spaced, but x[2] - x[1] = 1.5 differs from the mean step 1.0 by "
                 "more than 1e-06 of it"}),
    [](const auto& test) { return test.param.name; });

// Abscissae uniform but for their rounding pass: milliseconds counted from
// 0, and from 1.7e9 (seconds since 1970), where each abscissa's rounding
// moves its step by a quarter of a thousandth.
TEST(Instantaneous, TakesAbscissaeUniformUpToTheirRounding)
{
    for (const double start : {0.0, 1.7e9}) {
        std::vector<double> x(1000), y(1000);
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = start + 1e-3 * static_cast<double>(i);
            y[i] = std::sin(0.3 * static_cast<double>(i));
        }
        EXPECT_NO_THROW(Instantaneous(y, y.size(), emd::Span<const double>(x))) << start;
    }
}

} // namespace
