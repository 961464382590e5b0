// The ensemble's noise: the same numbers on every machine, from any position
// of any stream, and white Gaussian by its moments.
#include "engine/ensemble/NoiseStream.h"
#include "testing/support/BitDigest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ios>
#include <limits>
#include <vector>

namespace {

using namespace emd::detail;

// Values pinned on one machine; every other machine must give them to the
// bit, as they come from integer hashing and correctly rounded arithmetic.
TEST(NoiseStream, GivesThePinnedBitsAndNumbers)
{
    EXPECT_EQ(NoiseBits(0, 0), 0xe220a8397b1dcdafu);
    EXPECT_EQ(NoiseBits(0, 1), 0x6e789e6aa1b965f4u);
    EXPECT_EQ(NoiseKey(42, 7), 0x272404a0a3926552u);
    EXPECT_EQ(NoiseBits(NoiseKey(42, 7), 0), 0xd0232beea63ec39eu);

    struct Pinned {
        std::uint64_t seed;
        std::uint64_t member;
        double first[6];
    };
    const Pinned pinned[] = {
        {0, 0, {0x1.ff38618f51e98p-1, 0x1.515f3ba411313p+0, -0x1.24694ab6307b9p+0,
                0x1.9532d46c5be73p+0, 0x1.87c52469e4185p-2, -0x1.e159e0b89073bp-2}},
        {42, 7, {-0x1.925a773f42305p-2, -0x1.48cc19c9198f6p-3, 0x1.1a71e6e0b77e2p+0,
                 0x1.9fa526a5720c4p-3, -0x1.1afb6394e0d33p+0, -0x1.58de954376fbcp-1}},
        {0xffffffffffffffffu, 99, {-0x1.f935c9a05a08p-2, -0x1.a3bc02c42cdc3p-2, 0x1.437ef6188b556p-2,
                                   -0x1.e81a9ecc10f26p-1, 0x1.68d2d41a365f1p-3, -0x1.ca6c0e7e99861p-1}},
    };
    for (const Pinned& p : pinned) {
        NoiseStream stream(NoiseKey(p.seed, p.member));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(stream.Next(), p.first[i]) << "seed " << p.seed << " member " << p.member << " #" << i;
    }
}

// The digest of a stream's first `count` numbers.
std::uint64_t Digest(std::uint64_t seed, std::uint64_t member, int count)
{
    NoiseStream stream(NoiseKey(seed, member));
    std::vector<double> numbers(static_cast<std::size_t>(count));
    for (double& v : numbers)
        v = stream.Next();
    return support::BitDigest(numbers);
}

// The noise is part of every seeded result: the same seed must give the same
// numbers on every machine and in every later version. So these answers are
// the contract, not a record of what the code happens to do. They were
// computed by this implementation when the stream was fixed (x86-64 with
// SSE2) and the test command checks them on each arithmetic it builds (plain
// C++ lanes, aarch64 under emulation, the sanitizers). A change that moves one
// bit of them changes the noise, which a fix of the generator must not do.
//
// The first 65536 numbers of three streams cover the hashing of keys and
// counters, the rejections, the spare second numbers and, through the
// logarithm, values of s all over (0, 1): one number in a few dozen lands
// where a change in the last term of the logarithm's series shows.
TEST(NoiseStream, GivesThePinnedDigestOfItsFirstNumbers)
{
    EXPECT_EQ(Digest(0, 0, 65536), 0x3a2cbdabd6de69a3u);
    EXPECT_EQ(Digest(42, 7, 65536), 0xaa64082b9d04b3a4u);
    EXPECT_EQ(Digest(0xffffffffffffffffu, 99, 65536), 0xf9ddab0f748faa93u);
}

// PortableLog where its highest terms count: m near sqrt(2) and sqrt(1/2),
// where |z| is largest, and over the whole range of doubles. Pinned with the
// stream above, and each within a few units in the last place of the true
// logarithm (IsWithinFourUlpsOfTheLibraryLog).
TEST(PortableLog, GivesThePinnedValues)
{
    struct Pinned {
        double x;
        double log;
    };
    const Pinned pinned[] = {
        {0x1.6a161e4f765fep-1, -0x1.62c1a178401p-2},   // 0.7072
        {0x1.6a7ef9db22d0ep-1, -0x1.6199415f06e92p-2}, // 0.708
        {0x1.68f5c28f5c28fp+0, 0x1.5fd5fabe64083p-2},  // 1.41
        {0x1.6a0902de00d1bp+0, 0x1.62e1ac5b1d18p-2},   // 1.4142
        {0x1.8p-1, -0x1.269621134db92p-2},             // 0.75
        {0x1.8p+1, 0x1.193ea7aad030bp+0},              // 3
        {0x1.ffffde7210be9p-1, -0x1.0c6f82d74d22fp-20}, // 0.999999
        {0x1.56e1fc2f8f359p-997, -0x1.5963447f87fb5p+9}, // 1e-300
        {0x1p-1074, -0x1.74385446d71c3p+9},            // the smallest subnormal
        {0x1.fffffffffffffp+1023, 0x1.62e42fefa39efp+9}, // the largest double
    };
    for (const Pinned& p : pinned)
        EXPECT_EQ(PortableLog(p.x), p.log) << std::hexfloat << p.x;
}

TEST(NoiseStream, FillGivesTheNumbersNextGives)
{
    NoiseStream one(NoiseKey(5, 3));
    NoiseStream other(NoiseKey(5, 3));
    std::vector<double> filled(7);
    other.Next(); // Fill must go on from where the stream is, spare included
    other.Fill(filled.data(), 7);
    one.Next();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(filled[i], one.Next()) << i;
}

// Units in the last place of the true value between a and b.
double UlpsApart(double a, double b)
{
    const double ulp = std::nextafter(std::fabs(b), std::numeric_limits<double>::infinity()) - std::fabs(b);
    return std::fabs(a - b) / ulp;
}

TEST(PortableLog, IsWithinFourUlpsOfTheLibraryLog)
{
    EXPECT_EQ(PortableLog(1.0), 0.0);
    EXPECT_EQ(PortableLog(2.0), std::log(2.0));
    double worst = 0.0;
    double worstAt = 0.0;
    // Every binade from the smallest subnormal up, and densely around 1,
    // where the logarithm is small and its relative error is largest.
    for (int e = -1074; e <= 1023; ++e) {
        const double x = std::ldexp(1.0 + (e & 15) / 16.0, e);
        if (UlpsApart(PortableLog(x), std::log(x)) > worst) {
            worst = UlpsApart(PortableLog(x), std::log(x));
            worstAt = x;
        }
    }
    for (double x = 0.5; x < 2.0; x += 1.0 / 4096.0 + 1e-9) {
        if (x != 1.0 && UlpsApart(PortableLog(x), std::log(x)) > worst) {
            worst = UlpsApart(PortableLog(x), std::log(x));
            worstAt = x;
        }
    }
    EXPECT_LE(worst, 4.0) << "at " << worstAt;
}

// 10^6 draws of one stream. With a fixed stream the check is deterministic;
// the bounds are five standard errors of each estimate for a true standard
// normal, so a sound generator passes and a biased one (a wrong scale, a
// uniform leaking through, a lost sign) does not.
TEST(NoiseStream, HasTheMomentsOfAStandardNormal)
{
    const int count = 1000000;
    NoiseStream stream(NoiseKey(2024, 0));
    NoiseStream neighbour(NoiseKey(2024, 1));
    double m1 = 0.0, m2 = 0.0, m3 = 0.0, m4 = 0.0, cross = 0.0;
    int beyondTwo = 0;
    for (int i = 0; i < count; ++i) {
        const double v = stream.Next();
        m1 += v;
        m2 += v * v;
        m3 += v * v * v;
        m4 += v * v * v * v;
        cross += v * neighbour.Next();
        beyondTwo += std::fabs(v) > 2.0;
    }
    const double n = count;
    const double se = 1.0 / std::sqrt(n);
    EXPECT_NEAR(m1 / n, 0.0, 5 * se);                   // variance of the mean: 1/n
    EXPECT_NEAR(m2 / n, 1.0, 5 * std::sqrt(2.0) * se);  // of the second moment: 2/n
    EXPECT_NEAR(m3 / n, 0.0, 5 * std::sqrt(15.0) * se); // of the third: 15/n
    EXPECT_NEAR(m4 / n, 3.0, 5 * std::sqrt(96.0) * se); // of the fourth: 96/n
    // Neighbouring members are independent: their product has mean 0, variance 1.
    EXPECT_NEAR(cross / n, 0.0, 5 * se);
    // P(|v| > 2) = 0.0455003 for a normal; binomial standard error.
    const double tail = 0.0455003;
    EXPECT_NEAR(beyondTwo / n, tail, 5 * std::sqrt(tail * (1 - tail) / n));
}

} // namespace
