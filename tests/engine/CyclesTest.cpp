// The engine's own sine and cosine of a fraction of a turn, which the masks
// and the directions are made of: within a few units in the last place of
// the C library's, and exact at whole quarter turns.
#include "engine/core/Cycles.h"

#include "testing/support/SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using emd::detail::SinCosCycles;
using emd::detail::SinCosOfTurns;

// Against the library's functions in long double (where that is wider than
// double: the angle 2 pi t itself is then rounded far below a double's last
// place), or in double, whose own rounding of the angle adds its share.
TEST(Cycles, AgreesWithTheLibrarysSineAndCosineToAFewUnitsInTheLastPlace)
{
    const long double twoPi = 6.283185307179586476925286766559L;
    const double tolerance = sizeof(long double) > sizeof(double) ? 3e-16 : 1.2e-15;
    for (int k = 0; k < 20000; ++k) {
        const double t = k * 0.000137 + (k % 7) * 0.9;
        double s = 0.0;
        double c = 0.0;
        SinCosCycles(t, s, c);
        const long double angle = twoPi * static_cast<long double>(t - std::floor(t));
        EXPECT_NEAR(s, static_cast<double>(std::sin(angle)), tolerance) << "t = " << t;
        EXPECT_NEAR(c, static_cast<double>(std::cos(angle)), tolerance) << "t = " << t;
    }
}

TEST(Cycles, WholeQuarterTurnsAreExact)
{
    const double expected[4][2] = {{0.0, 1.0}, {1.0, 0.0}, {0.0, -1.0}, {-1.0, 0.0}};
    for (int q = 0; q < 12; ++q) {
        double s = 7.0;
        double c = 7.0;
        SinCosCycles(q * 0.25, s, c);
        EXPECT_EQ(s, expected[q % 4][0]) << q;
        EXPECT_EQ(c, expected[q % 4][1]) << q;
    }
}

// Half a turn on is the negation, bit for bit, as the masks +s and -s of
// two phases need: sin(a + pi) = sin a * cos pi + cos a * sin pi, with
// cos pi = -1 and sin pi = -0 exactly.
TEST(Cycles, HalfATurnNegatesExactly)
{
    double sHalf = 0.0;
    double cHalf = 0.0;
    SinCosCycles(0.5, sHalf, cHalf);
    for (int k = 0; k < 1000; ++k) {
        double s = 0.0;
        double c = 0.0;
        SinCosCycles(k * 0.0123, s, c);
        EXPECT_EQ(s * cHalf + c * sHalf, -s);
    }
}

// The masks' two-lane form against the plain one, bit for bit, for even
// and odd counts, irregular abscissae and turns of every size.
TEST(Cycles, TwoSamplesAtATimeAreTheOneSampleFormBitForBit)
{
    for (const std::size_t n : {0u, 1u, 2u, 7u, 1000u}) {
        std::vector<double> x(n);
        double at = -3.5;
        for (std::size_t i = 0; i < n; ++i) {
            at += 0.25 + static_cast<double>((i * 7919) % 101) / 37.0;
            x[i] = at;
        }
        for (const double f : {0.0, 0.001, 0.37, 4.0, 12345.678}) {
            std::vector<double> s(n), c(n);
            SinCosOfTurns(f, x.data(), n, s.data(), c.data());
            for (std::size_t i = 0; i < n; ++i) {
                double sine = 0.0;
                double cosine = 0.0;
                SinCosCycles(f * (x[i] - x[0]), sine, cosine);
                EXPECT_TRUE(support::SameBits(s[i], sine)) << n << " " << f << " " << i;
                EXPECT_TRUE(support::SameBits(c[i], cosine)) << n << " " << f << " " << i;
            }
        }
    }
}

} // namespace
