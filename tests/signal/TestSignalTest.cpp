// The jittered seven-sine test signal.
#include "signal/TestSignal.h"
#include "tests/support/DefaultSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const double kPi = 3.141592653589793;

struct Generated {
    std::vector<double> x = std::vector<double>(2000);
    std::vector<double> y = std::vector<double>(2000);
};

Generated Generate(const SignalComponent (&comps)[7])
{
    Generated g;
    GenerateTestSignal(comps, 2000, g.x.data(), g.y.data());
    return g;
}

TEST(TestSignal, Draws28000NumbersFor2000Samples)
{
    std::srand(42);
    for (int i = 0; i < 28000; ++i)
        std::rand();
    const int next = std::rand();

    std::srand(42);
    Generate(kDefaultComponents);
    EXPECT_EQ(std::rand(), next);
}

// Samples worked out here from the generator's own draws, one operation at a
// time: each component takes a phase draw, then an amplitude draw, each
// reduced modulo 32767 and scaled by 1/32767.
TEST(TestSignal, JitteredSamplesFollowTheDrawsExactly)
{
    std::srand(7);
    std::vector<int> draws(28000);
    for (int& draw : draws)
        draw = std::rand();
    std::srand(7);
    const Generated g = Generate(kDefaultComponents);

    for (const int i : {0, 1, 2, 999, 1999}) {
        double y = 0.0;
        for (int j = 0; j < 7; ++j) {
            const SignalComponent& c = kDefaultComponents[j];
            const auto reduced = [](int draw) {
                return static_cast<double>(static_cast<unsigned>(draw) % 32767u) / 32767.0;
            };
            const double u1 = reduced(draws[static_cast<std::size_t>(14 * i + 2 * j)]);
            const double u2 = reduced(draws[static_cast<std::size_t>(14 * i + 2 * j + 1)]);
            const double s = u1 >= 0.5 ? u1 - 0.5 : -u1;
            const double ph = 2.0 * kPi * s * c.KPh;
            const double aj = (1.0 - 2.0 * u2) * c.KAmp;
            y = y + std::sin(((2.0 * kPi) * c.Fr) * g.x[static_cast<std::size_t>(i)] + ph) * (1.0 + aj) * c.Amp;
        }
        EXPECT_EQ(g.y[static_cast<std::size_t>(i)], y) << "sample " << i;
    }
}

TEST(TestSignal, WritesExactlyTheSamplesAskedFor)
{
    std::vector<double> x(6, -7.0), y(6, -7.0);
    GenerateTestSignal(kDefaultComponents, 5, x.data(), y.data());
    EXPECT_EQ(x[5], -7.0);
    EXPECT_EQ(y[5], -7.0);
    EXPECT_NE(y[4], -7.0);
}

TEST(TestSignal, AbscissaIsAccumulatedInSteps)
{
    const Generated g = Generate(kDefaultComponents);
    EXPECT_EQ(g.x[0], 0.0);
    double expected = 0.0;
    for (int i = 1; i < 2000; ++i) {
        expected = expected + 0.001;
        ASSERT_EQ(g.x[i], expected) << "sample " << i;
    }
    EXPECT_NEAR(g.x[1999], 1.999, 1e-12);
}

TEST(TestSignal, WithoutJitterIsThePlainSumOfSines)
{
    SignalComponent pure[7];
    for (int j = 0; j < 7; ++j)
        pure[j] = {kDefaultComponents[j].Fr, kDefaultComponents[j].Amp, 0.0, 0.0};

    std::srand(5);
    const Generated g = Generate(pure);

    for (int i = 0; i < 2000; ++i) {
        double sum = 0.0;
        for (const SignalComponent& c : pure)
            sum += c.Amp * std::sin(2.0 * kPi * c.Fr * g.x[i]);
        ASSERT_NEAR(g.y[i], sum, 1e-9) << "sample " << i;
    }
    // The draws are made all the same.
    std::srand(5);
    for (int i = 0; i < 28000; ++i)
        std::rand();
    const int next = std::rand();
    std::srand(5);
    Generate(pure);
    EXPECT_EQ(std::rand(), next);
}

// 1000 cycles per unit is sampled at whole periods: only the phase jitter
// (within +-pi*KPh) and the amplitude factor (within 1 +- KAmp) show.
TEST(TestSignal, WholePeriodComponentShowsOnlyItsJitter)
{
    SignalComponent comps[7] = {};
    comps[0] = {1000, 10, 0.01, 2};
    const Generated g = Generate(comps);

    const double bound = 10 * 3 * std::sin(kPi * 0.01) + 1e-6;
    double largest = 0.0;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(std::fabs(g.y[i]), bound) << "sample " << i;
        largest = std::fmax(largest, std::fabs(g.y[i]));
    }
    EXPECT_GT(largest, bound / 3); // the jitter is there
}

TEST(TestSignal, ConsecutiveCallsContinueTheRandomSequence)
{
    const Generated first = Generate(kDefaultComponents);
    const Generated second = Generate(kDefaultComponents);
    EXPECT_EQ(first.x, second.x);
    EXPECT_NE(first.y, second.y);
}

// No samples: nothing is written (not even X[0]) and nothing is drawn.
TEST(TestSignal, NoSamplesWriteNothingAndDrawNothing)
{
    for (const int n : {0, -1}) {
        SCOPED_TRACE(n);
        double x = 42.0;
        double y = 43.0;
        std::srand(9);
        const int next = std::rand();
        std::srand(9);
        GenerateTestSignal(kDefaultComponents, n, &x, &y);
        EXPECT_EQ(x, 42.0);
        EXPECT_EQ(y, 43.0);
        EXPECT_EQ(std::rand(), next);
    }
}

} // namespace
