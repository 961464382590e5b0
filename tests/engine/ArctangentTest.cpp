// The library's own atan2: within its bound of the true angle (the long double
// atan2 as reference) over families of points chosen where the method is
// tight, one value and two lanes the same bits, C's answers for signed zeros,
// infinities and NaN, and a pinned digest, so that every machine the test
// command builds for gives the same bits.
#include "engine/core/Arctangent.h"
#include "testing/support/AngleError.h"
#include "testing/support/BitDigest.h"
#include "testing/support/SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using emd::detail::Arctangent;
using emd::detail::Arctangents;
using emd::detail::F64x2;

// The bound the header states, in units in the last place of the result.
constexpr long double kBoundUlps = 0.75L;

// Points from a fixed 64-bit generator (xorshift), the same on every machine:
// doubles are built from its integers exactly.
class Points {
public:
    explicit Points(std::uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15u + 1) {}

    std::uint64_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // Uniform in [0, 1), 53 bits.
    double Unit() { return std::ldexp(static_cast<double>(Next() >> 11), -53); }
    double Sign() { return (Next() & 1) != 0 ? -1.0 : 1.0; }

private:
    std::uint64_t state_;
};

struct Pair {
    double y;
    double x;
};

// A point with |y|/|x| (or its inverse) near `ratio`, in any octant.
Pair NearRatio(Points& p, double ratio, double spread)
{
    const double b = 1.0 + p.Unit();
    const double a = std::fmin(b * ratio * (1.0 + spread * (2.0 * p.Unit() - 1.0)), b);
    const bool swap = (p.Next() & 1) != 0;
    return {p.Sign() * (swap ? b : a), p.Sign() * (swap ? a : b)};
}

struct Family {
    const char* name;
    Pair (*make)(Points&);
};

const Family kFamilies[] = {
    // Where the reduction leaves t near 7/16, the polynomial's rounding is
    // largest: a/b from 0.38 to 0.44.
    {"RatioNearTheFirstBound", [](Points& p) { return NearRatio(p, 0.41, 0.08); }},
    {"RatioNearTheSecondBound", [](Points& p) { return NearRatio(p, 0.6875, 0.02); }},
    {"RatioNearOne", [](Points& p) { return NearRatio(p, 1.0, 0.05); }},
    {"SmallRatios", [](Points& p) { return NearRatio(p, std::ldexp(1.0, -static_cast<int>(p.Next() % 80)), 0.5); }},
    {"AnyAngle", [](Points& p) {
         const double b = 1.0 + p.Unit();
         return NearRatio(p, b * p.Unit() / b, 0.0);
     }},
    // Each coordinate of any magnitude: the scaled pairs, tiny ratios whose
    // angle is subnormal, huge values near the overflow of the sums.
    {"AnyMagnitudes", [](Points& p) {
         // One draw after the other: the order in which a compiler evaluates
         // the operands of one expression is its own.
         const auto any = [&p] {
             const double sign = p.Sign();
             const double mantissa = 1.0 + p.Unit();
             const int exponent = static_cast<int>(p.Next() % 2098) - 1075;
             return sign * std::ldexp(mantissa, exponent);
         };
         return Pair{any(), any()};
     }},
    {"AnyBitPatterns", [](Points& p) {
         const auto bits = [&p] {
             const std::uint64_t b = p.Next();
             double v;
             std::memcpy(&v, &b, sizeof v);
             return std::isfinite(v) ? v : 1.5;
         };
         return Pair{bits(), bits()};
     }},
};

class Bound : public ::testing::TestWithParam<Family> {};

// Where long double is the 113-bit software format (aarch64), each reference
// angle costs microseconds, and more under emulation: fewer points there,
// where the pinned digests below show the same bits as here anyway.
constexpr std::size_t kPointsPerFamily =
    std::numeric_limits<long double>::digits <= 64 ? std::size_t{1} << 18 : std::size_t{1} << 14;

// The points of a family, through the two-lane rows (the single value for
// the odd one): each within the bound.
TEST_P(Bound, HoldsOverTheFamily)
{
    const std::size_t n = kPointsPerFamily;
    Points points(7);
    std::vector<double> y(n), x(n), angle(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const Pair pair = GetParam().make(points);
        y[i] = pair.y;
        x[i] = pair.x;
    }
    Arctangents(y.data(), x.data(), n - 1, angle.data());
    long double worst = 0.0L;
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const long double off = support::UlpsFromTrueAngle(angle[i], y[i], x[i]);
        if (!(off <= worst)) {
            worst = off;
            at = i;
        }
    }
    EXPECT_LE(worst, kBoundUlps) << std::hexfloat << "at (" << x[at] << ", " << y[at] << ")";
}

INSTANTIATE_TEST_SUITE_P(Families, Bound, ::testing::ValuesIn(kFamilies),
                         [](const auto& test) { return std::string(test.param.name); });

// The pairs of lanes and the single values are one computation: every point
// of every family gives the same bits either way, in either lane.
TEST(Arctangent, GivesTheSameBitsInEachLaneAsAlone)
{
    for (const Family& family : kFamilies) {
        Points points(11);
        for (int i = 0; i < 20000; ++i) {
            const Pair p = family.make(points);
            const Pair q = family.make(points);
            const F64x2 both = Arctangent(emd::detail::Pair(p.y, q.y), emd::detail::Pair(p.x, q.x));
            ASSERT_TRUE(support::SameBits(Low(both), Arctangent(p.y, p.x)))
                << family.name << std::hexfloat << " (" << p.x << ", " << p.y << ")";
            ASSERT_TRUE(support::SameBits(High(both), Arctangent(q.y, q.x)))
                << family.name << std::hexfloat << " (" << q.x << ", " << q.y << ")";
        }
    }
}

// Where C's atan2 answers exactly (signed zeros, infinities, the axes, the
// diagonals) or with NaN, the same answer, in a lane and alone.
TEST(Arctangent, AnswersAsCDoesForZerosInfinitiesAndNaN)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0, -0.0, 1.0, -1.0, 3.5e-310, -2.0e300, inf, -inf};
    for (const double y : values) {
        for (const double x : values) {
            const double expected = std::atan2(y, x);
            EXPECT_TRUE(support::SameBits(Arctangent(y, x), expected)) << "atan2(" << y << ", " << x << ")";
            const F64x2 lanes = Arctangent(emd::detail::Pair(y, 1.0), emd::detail::Pair(x, 1.0));
            EXPECT_TRUE(support::SameBits(Low(lanes), expected)) << "lane, atan2(" << y << ", " << x << ")";
        }
        EXPECT_TRUE(std::isnan(Arctangent(y, std::nan(""))));
        EXPECT_TRUE(std::isnan(Arctangent(std::nan(""), y)));
    }
}

// The digest of the angles of `count` points of a family.
std::uint64_t Digest(const Family& family, std::size_t count)
{
    Points points(3);
    std::vector<double> y(count), x(count), angle(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Pair p = family.make(points);
        y[i] = p.y;
        x[i] = p.x;
    }
    Arctangents(y.data(), x.data(), count, angle.data());
    return support::BitDigest(angle);
}

// The phase of every Hilbert-Huang result rests on these bits, and the
// library promises them on every machine: so the digests are the contract,
// computed when the method was fixed (x86-64 with SSE2) and checked by the
// test command on each arithmetic it builds (plain C++ lanes, aarch64 NEON
// under emulation, the sanitizers). A change that moves one bit changes
// every phase.
TEST(Arctangent, GivesThePinnedDigests)
{
    const std::uint64_t pinned[] = {0x053faa0ca1bc09c9u, 0x6fd186ce2f86a3a5u, 0x133403588ca5fc46u,
                                    0x763101ea7c6339c0u, 0x8e8bff1b66201ae5u, 0xc2f415ab7390de3au,
                                    0x2834c19898b8b835u};
    static_assert(std::size(pinned) == std::size(kFamilies));
    for (std::size_t f = 0; f < std::size(kFamilies); ++f)
        EXPECT_EQ(Digest(kFamilies[f], 65536), pinned[f]) << kFamilies[f].name;
}

} // namespace
