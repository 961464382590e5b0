// The two-lane arithmetic of the fast sifting pass, lane by lane against the
// scalar operation it stands for, on values where implementations could
// differ: signed zeros, denormals, the largest doubles, infinities and NaN.
// Built with whichever implementation the build selects (SSE2, NEON or plain).
#include "engine/core/F64x2.h"
#include "testing/support/SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace emd::detail;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

const std::vector<double> kValues = {
    0.0, -0.0, 1.0, -1.0, 1.0 / 3.0, -2.5, 1e-20, std::nextafter(1e-20, 0.0),
    std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::min(),
    8.99e307, -1.7976931348623157e308, kInf, -kInf, kNaN,
};

using support::SameBits;

::testing::AssertionResult Lanes(F64x2 v, double low, double high)
{
    if (SameBits(Low(v), low) && SameBits(High(v), high))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << Low(v) << ", " << High(v) << "), want (" << low
                                         << ", " << high << ")";
}

// Answers worked out by hand, so that a lane that rounds differently from
// IEEE 754 double arithmetic shows even where the scalar operations beside it
// would go wrong the same way (a flush-to-zero mode, a rounding mode, a fused
// multiply-add). Each operation runs in both lanes, the other lane's operands
// swapped.
struct Rounding {
    const char* what;
    F64x2 (*op)(F64x2, F64x2);
    double a;
    double b;
    double expected; // of a op b; the other lane computes b op a
    double swapped;
};

std::ostream& operator<<(std::ostream& os, const Rounding& c)
{
    return os << c.what;
}

F64x2 Add(F64x2 a, F64x2 b) { return a + b; }
F64x2 Subtract(F64x2 a, F64x2 b) { return a - b; }
F64x2 Multiply(F64x2 a, F64x2 b) { return a * b; }
F64x2 Divide(F64x2 a, F64x2 b) { return a / b; }
// (a * b) - 1, two roundings: (1 + 2^-27)(1 - 2^-27) = 1 - 2^-54 rounds to 1,
// so the answer is 0, where one fused rounding would give -2^-54.
F64x2 ProductLessOne(F64x2 a, F64x2 b) { return a * b - Splat(1.0); }

const Rounding kRoundings[] = {
    {"HalfwaySumRoundsToEvenBelow", Add, 1.0, 0x1p-53, 1.0, 1.0},
    {"HalfwaySumRoundsToEvenAbove", Add, 1.0 + 0x1p-52, 0x1p-53, 1.0 + 0x1p-51, 1.0 + 0x1p-51},
    {"SubnormalOperandsAreNotZero", Add, 0x1p-1074, 0x1p-1074, 0x1p-1073, 0x1p-1073},
    {"SubnormalResultsAreNotFlushed", Multiply, 0x1p-1022, 0.25, 0x1p-1024, 0x1p-1024},
    {"DifferenceOfEqualsIsPlusZero", Subtract, 0.5, 0.5, 0.0, 0.0},
    {"QuotientIsCorrectlyRounded", Divide, 1.0, 3.0, 0x1.5555555555555p-2, 3.0},
    {"OverflowGivesInfinity", Multiply, 0x1p1000, 0x1p100, std::numeric_limits<double>::infinity(),
     std::numeric_limits<double>::infinity()},
    {"NoFusedMultiplyAdd", ProductLessOne, 1.0 + 0x1p-27, 1.0 - 0x1p-27, 0.0, 0.0},
};

class LaneRounding : public ::testing::TestWithParam<Rounding> {};

TEST_P(LaneRounding, EachLaneIsOneCorrectlyRoundedOperation)
{
    ::testing::Test::RecordProperty("lanes", kLanesName);
    const Rounding& c = GetParam();
    EXPECT_TRUE(Lanes(c.op(Pair(c.a, c.b), Pair(c.b, c.a)), c.expected, c.swapped));
}

INSTANTIATE_TEST_SUITE_P(HandWorked, LaneRounding, ::testing::ValuesIn(kRoundings),
                         [](const auto& test) { return std::string(test.param.what); });

TEST(F64x2, ArithmeticIsTheScalarOperationInEachLane)
{
    for (const double a : kValues) {
        for (const double b : kValues) {
            SCOPED_TRACE(::testing::Message() << a << " and " << b);
            // Each lane gets its own operands, so that a swap of lanes shows.
            const F64x2 x = Pair(a, b);
            const F64x2 y = Pair(b, a);
            EXPECT_TRUE(Lanes(x + y, a + b, b + a));
            EXPECT_TRUE(Lanes(x - y, a - b, b - a));
            EXPECT_TRUE(Lanes(x * y, a * b, b * a));
            EXPECT_TRUE(Lanes(x / y, a / b, b / a));
            EXPECT_EQ(GreaterMask(x, y), static_cast<unsigned>(a > b) | static_cast<unsigned>(b > a) << 1);
            EXPECT_EQ(NotGreaterEqualMask(x, y),
                      static_cast<unsigned>(!(a >= b)) | static_cast<unsigned>(!(b >= a)) << 1);
        }
    }
}

TEST(F64x2, MovesKeepEveryBit)
{
    for (const double a : kValues) {
        const double b = -a;
        SCOPED_TRACE(::testing::Message() << a);
        const double memory[2] = {a, b};
        double stored[2] = {0.0, 0.0};
        Store(stored, Load(memory));
        EXPECT_TRUE(SameBits(stored[0], a) && SameBits(stored[1], b));
        EXPECT_TRUE(Lanes(Splat(a), a, a));
        EXPECT_TRUE(Lanes(Swap(Pair(a, b)), b, a));
        EXPECT_TRUE(Lanes(Lows(Pair(a, 1.0), Pair(b, 2.0)), a, b));
        EXPECT_TRUE(Lanes(Highs(Pair(1.0, a), Pair(2.0, b)), a, b));
        EXPECT_TRUE(Lanes(Abs(Pair(a, b)), std::fabs(a), std::fabs(b)));
        const double table[3] = {b, 7.0, a};
        EXPECT_TRUE(Lanes(Gather(table, 2, 0), a, b));
    }
}

::testing::AssertionResult MaskLanes(Mask2 m, bool low, bool high)
{
    const F64x2 chosen = Select(m, Splat(1.0), Splat(2.0));
    if (Low(chosen) == (low ? 1.0 : 2.0) && High(chosen) == (high ? 1.0 : 2.0) && Any(m) == (low || high) &&
        All(m) == (low && high))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "mask lanes (" << Low(chosen) << ", " << High(chosen) << ")";
}

// The comparisons, masks, choices and sign moves, lane by lane against the
// one-value forms that an algorithm written for both runs on single values.
TEST(F64x2, MasksChoicesAndSignsAreTheOneValueFormsInEachLane)
{
    for (const double a : kValues) {
        for (const double b : kValues) {
            SCOPED_TRACE(::testing::Message() << a << " and " << b);
            const F64x2 x = Pair(a, b);
            const F64x2 y = Pair(b, a);
            EXPECT_TRUE(MaskLanes(x > y, a > b, b > a));
            EXPECT_TRUE(MaskLanes(x < y, a < b, b < a));
            EXPECT_TRUE(MaskLanes(x >= y, a >= b, b >= a));
            EXPECT_TRUE(MaskLanes(x <= y, a <= b, b <= a));
            EXPECT_TRUE(MaskLanes(x == y, a == b, b == a));
            EXPECT_TRUE(MaskLanes(Both(x < y, x == x), Both(a < b, a == a), Both(b < a, b == b)));
            EXPECT_TRUE(MaskLanes(Either(x < y, x == y), Either(a < b, a == b), Either(b < a, b == a)));
            EXPECT_TRUE(MaskLanes(Differ(x < y, x == x), Differ(a < b, a == a), Differ(b < a, b == b)));
            EXPECT_TRUE(MaskLanes(SignBit(x), SignBit(a), SignBit(b)));
            EXPECT_TRUE(Lanes(Select(x < y, x, y), Select(a < b, a, b), Select(b < a, b, a)));
            EXPECT_TRUE(Lanes(Masked(x < y, x), Masked(a < b, a), Masked(b < a, b)));
            EXPECT_TRUE(Lanes(Min(x, y), Min(a, b), Min(b, a)));
            EXPECT_TRUE(Lanes(Max(x, y), Max(a, b), Max(b, a)));
            EXPECT_TRUE(Lanes(FlipSign(x, x < y), FlipSign(a, a < b), FlipSign(b, b < a)));
            EXPECT_TRUE(Lanes(CopySign(x, y), CopySign(a, b), CopySign(b, a)));
            EXPECT_TRUE(Lanes(Sqrt(x), Sqrt(a), Sqrt(b)));
            EXPECT_TRUE(Lanes(Straddle(x, y), b, b));
        }
    }
}

// The one-value forms say what they stand for: C's choices and sign moves.
TEST(F64x2, OneValueFormsAreTheCOperations)
{
    for (const double a : kValues) {
        for (const double b : kValues) {
            EXPECT_TRUE(SameBits(Min(a, b), a < b ? a : b));
            EXPECT_TRUE(SameBits(Max(a, b), a > b ? a : b));
            EXPECT_TRUE(SameBits(CopySign(a, b), std::copysign(a, b)));
            EXPECT_TRUE(SameBits(FlipSign(a, true), std::copysign(a, std::signbit(a) ? 1.0 : -1.0)));
            EXPECT_TRUE(SameBits(Masked(false, a), 0.0));
            EXPECT_TRUE(SameBits(Sqrt(a), std::sqrt(a)));
        }
    }
}

TEST(F64x2, CountTrailingZerosFindsTheLowestSetBit)
{
    for (int bit = 0; bit < 64; ++bit) {
        const std::uint64_t single = std::uint64_t{1} << bit;
        for (const std::uint64_t word : {single, ~std::uint64_t{0} << bit, single | std::uint64_t{1} << 63}) {
            EXPECT_EQ(CountTrailingZeros(word), bit);
            EXPECT_EQ(CountTrailingZerosPortable(word), bit);
        }
    }
}

} // namespace
