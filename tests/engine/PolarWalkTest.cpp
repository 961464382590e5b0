// The one-walk modulus, unwrapped phase and frequency against the plain
// steps (Modulus, UnwrappedPhase, FrequencyFromPhase), bit for bit, over a
// table of rows and the size ladder; and where the walk leaves the modulus
// to the plain form.
#include "engine/core/PhaseAndFrequency.h"
#include "engine/core/PolarWalk.h"
#include "testing/support/SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using emd::detail::FrequencyFromPhase;
using emd::detail::Modulus;
using emd::detail::PolarWalk;
using emd::detail::UnwrappedPhase;

struct Row {
    std::vector<double> re;
    std::vector<double> im;
};

// A fixed integer generator, so that rows are the same everywhere.
double Noise(std::uint64_t& state)
{
    state = state * 6364136223846793005u + 1442695040888963407u;
    return std::ldexp(static_cast<double>(state >> 11), -52) - 1.0;
}

struct RowCase {
    const char* name;
    Row (*make)(std::size_t n);
};

Row Wave(std::size_t n, double scale, double cyclesPerSample, double chirp)
{
    Row r{std::vector<double>(n), std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i);
        const double angle = 2.0 * 3.141592653589793 * (cyclesPerSample * t + chirp * t * t);
        const double amplitude = scale * (1.2 + std::sin(0.01 * t));
        r.re[i] = amplitude * std::cos(angle);
        r.im[i] = amplitude * std::sin(angle);
    }
    return r;
}

const RowCase kRows[] = {
    {"SlowTone", [](std::size_t n) { return Wave(n, 1.0, 0.01, 0.0); }},
    // Steps of the phase near pi in both directions: many whole turns.
    {"FastChirp", [](std::size_t n) { return Wave(n, 3.0, 0.3, 0.4 / static_cast<double>(n)); }},
    {"Noise", [](std::size_t n) {
         Row r{std::vector<double>(n), std::vector<double>(n)};
         std::uint64_t state = 5;
         for (std::size_t i = 0; i < n; ++i) {
             r.re[i] = Noise(state);
             r.im[i] = Noise(state);
         }
         return r;
     }},
    // A wave at the Nyquist frequency: steps of exactly pi, and both signs of
    // zero in the quadrature.
    {"Nyquist", [](std::size_t n) {
         Row r{std::vector<double>(n), std::vector<double>(n)};
         for (std::size_t i = 0; i < n; ++i) {
             r.re[i] = i % 2 == 0 ? 1.0 : -1.0;
             r.im[i] = i % 3 == 0 ? -0.0 : 0.0;
         }
         return r;
     }},
    // Values of every size: the scaled modulus may differ in its last bits,
    // and the walk leaves it to the plain form.
    {"Huge", [](std::size_t n) { return Wave(n, 1e200, 0.05, 0.0); }},
    {"Tiny", [](std::size_t n) { return Wave(n, 1e-170, 0.05, 0.0); }},
    {"ExactZeros", [](std::size_t n) {
         Row r = Wave(n, 2.0, 0.07, 0.0);
         for (std::size_t i = 0; i < n; i += 5) {
             r.re[i] = 0.0;
             r.im[i] = 0.0;
         }
         return r;
     }},
    {"MixedScales", [](std::size_t n) {
         Row r = Wave(n, 1.0, 0.02, 0.0);
         for (std::size_t i = 0; i < n; i += 7)
             r.im[i] = std::ldexp(r.im[i], 300 - static_cast<int>(i % 600));
         return r;
     }},
};

const std::size_t kLengths[] = {1, 2, 3, 4, 5, 6, 7, 64, 65, 1001, 4096};

class Walk : public ::testing::TestWithParam<RowCase> {};

// The walk's phase and frequency are the plain steps' bits; its modulus is
// Modulus's wherever it says it took it, and it says so exactly where every
// squared modulus lies within 2^-480 .. 2^480.
TEST_P(Walk, GivesThePlainStepsBits)
{
    for (const std::size_t n : kLengths) {
        SCOPED_TRACE(::testing::Message() << GetParam().name << ", " << n << " samples");
        const Row row = GetParam().make(n);
        const double step = 0.25;
        std::vector<double> modulus(n), phase(n), frequency(n);
        std::vector<double> plainModulus(n), plainPhase(n), plainFrequency(n);
        Modulus(row.re.data(), row.im.data(), n, plainModulus.data());
        UnwrappedPhase(row.re.data(), row.im.data(), n, plainPhase.data());
        FrequencyFromPhase(plainPhase.data(), n, step, plainFrequency.data());

        const bool taken = PolarWalk(row.re.data(), row.im.data(), n, step,
                                     {modulus.data(), phase.data(), frequency.data()});
        EXPECT_EQ(support::BitDifference(phase, plainPhase), "");
        EXPECT_EQ(support::BitDifference(frequency, plainFrequency), "");
        bool inRange = true;
        for (std::size_t i = 0; i < n; ++i) {
            const double square = row.re[i] * row.re[i] + row.im[i] * row.im[i];
            inRange = inRange && square >= 0x1p-480 && square <= 0x1p480;
        }
        EXPECT_EQ(taken, inRange);
        if (taken) {
            EXPECT_EQ(support::BitDifference(modulus, plainModulus), "");
        }

        // The phase written over the quadrature itself, without a modulus.
        std::vector<double> inPlace = row.im;
        std::vector<double> frequencyAgain(n);
        PolarWalk(row.re.data(), inPlace.data(), n, step, {nullptr, inPlace.data(), frequencyAgain.data()});
        EXPECT_EQ(support::BitDifference(inPlace, plainPhase), "");
        EXPECT_EQ(support::BitDifference(frequencyAgain, plainFrequency), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Walk, ::testing::ValuesIn(kRows),
                         [](const auto& test) { return std::string(test.param.name); });

// Rows that start at any offset of memory, not just where the pairs fall on
// 16-byte boundaries.
TEST(PolarWalk, GivesTheSameBitsFromAnyOffset)
{
    const Row row = Wave(301, 1.0, 0.13, 0.001);
    std::vector<double> plainPhase(row.re.size()), plainFrequency(row.re.size());
    for (std::size_t offset = 0; offset < 3; ++offset) {
        const std::size_t n = row.re.size() - offset;
        UnwrappedPhase(row.re.data() + offset, row.im.data() + offset, n, plainPhase.data());
        FrequencyFromPhase(plainPhase.data(), n, 1.0, plainFrequency.data());
        std::vector<double> phase(n + 1), frequency(n + 1), modulus(n + 1), plainModulus(n);
        PolarWalk(row.re.data() + offset, row.im.data() + offset, n, 1.0,
                  {modulus.data() + 1, phase.data() + 1, frequency.data() + 1});
        Modulus(row.re.data() + offset, row.im.data() + offset, n, plainModulus.data());
        EXPECT_EQ(support::BitDifference({phase.data() + 1, n}, {plainPhase.data(), n}), "") << offset;
        EXPECT_EQ(support::BitDifference({frequency.data() + 1, n}, {plainFrequency.data(), n}), "") << offset;
        EXPECT_EQ(support::BitDifference({modulus.data() + 1, n}, plainModulus), "") << offset;
    }
}

// What the steps say the phase is: steps of three eighths of a turn, up and
// then down, are followed the short way round across the wrap; a step of
// exactly pi (a wave at the Nyquist frequency) is not turned; one sample has
// no frequency.
TEST(PolarWalk, UnwrapsTheShortWayRound)
{
    const double pi = 3.141592653589793;
    std::vector<double> re, im, expected;
    for (int k = 0; k < 12; ++k) {
        const double angle = 0.75 * pi * (k < 8 ? k : 14 - k);
        re.push_back(std::cos(angle));
        im.push_back(std::sin(angle));
        expected.push_back(angle);
    }
    std::vector<double> phase(re.size()), frequency(re.size());
    PolarWalk(re.data(), im.data(), re.size(), 1.0, {nullptr, phase.data(), frequency.data()});
    for (std::size_t i = 0; i < re.size(); ++i)
        EXPECT_NEAR(phase[i], expected[i], 1e-12) << i;
    EXPECT_NEAR(frequency[3], 0.375, 1e-12);
    EXPECT_NEAR(frequency[10], -0.375, 1e-12);

    const std::vector<double> alternating = {1.0, -1.0, 1.0, -1.0};
    const std::vector<double> zeros(4, 0.0);
    PolarWalk(alternating.data(), zeros.data(), 4, 1.0, {nullptr, phase.data(), frequency.data()});
    EXPECT_EQ(std::vector<double>(phase.begin(), phase.begin() + 4), (std::vector<double>{0.0, pi, 0.0, pi}));

    double one[1];
    double onePhase[1];
    PolarWalk(re.data(), im.data(), 1, 1.0, {nullptr, onePhase, one});
    EXPECT_TRUE(std::isnan(one[0]));
}

} // namespace
