// The angle of a point (x, y), atan2(y, x), within one unit in the last place
// and the same bits on every machine: written once against the two-lane
// vocabulary, so that one value and two lanes (plain C++, SSE2 or NEON) give
// the same bits. Private to the engine.
//
// The C library's atan2 differs between libraries and versions in its last
// bits and takes a call per value; this one is a fixed sequence of IEEE 754
// additions, multiplications, divisions and exact moves, with no fused
// multiply-add (the targets that compile it say -ffp-contract=off), so every
// machine rounds every step alike, and it runs two lanes at a time.
//
// The method (after Cody and Waite, and fdlibm's atan): with a the smaller and
// b the larger of |x| and |y|, the angle is K + s (c + atan t), where the
// octant gives K in {0, pi/2, pi} and s = +-1, and the reduction
//   t = (a - c b) / (b + c a), c = 0, 1/2 or 1 as a/b is below 7/16, below
//   11/16 or above,
// keeps |t| <= 7/16 (|t| <= 0.19 where c > 0). a - c b is exact there
// (Sterbenz), b + c a is carried as a sum of two doubles, and t as t + tLow,
// tLow from the exact remainder of the division (Dekker's product), so that the
// quotient's rounding never reaches the result. atan t = t + t z Q(z), z = t^2,
// Q a minimax polynomial of degree 11 (relative error of atan below 2^-62 for
// |t| <= 0.44), its tail by Estrin's scheme. K, c and t are added as sums of
// two doubles (Fast2Sum), and the result is rounded once, at the end.
//
// Error: below 0.75 units in the last place of the result for every pair:
// the final rounding, 0.5, and what the polynomial's rounding and the low
// parts add, about 0.2 where t nears 7/16 and far less elsewhere. So the
// result is one of the two doubles around the true angle. tests/engine/
// ArctangentTest checks the bound against the long double atan2 over millions
// of points and the regions where it is tight (0.71 at most seen over 1.2e9
// points). Signed zeros and infinities as C's atan2 (atan2(+-0, -0) = +-pi,
// atan2(+-inf, +-inf) = +-pi/4 or +-3pi/4); NaN for a NaN.
#pragma once

#include "engine/core/F64x2.h"

#include <cstddef>
#include <limits>

// The hot loops that call it want its ordinary path inline, constants and
// all, which compilers otherwise leave to a call for a function this long.
#if defined(__GNUC__)
#define EMD_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define EMD_ALWAYS_INLINE inline
#endif

namespace emd::detail {

namespace arctangent {

// Q(z) = sum of kQ[k] z^k.
inline constexpr double kQ[] = {
    -0x1.5555555555551p-2, 0x1.9999999998ec3p-3,  -0x1.249249243e048p-3, 0x1.c71c719dfd101p-4,
    -0x1.745d11615f1bbp-4, 0x1.3b13272f48f3bp-4,  -0x1.11089a04fd3d8p-4, 0x1.e12b29eac93ccp-5,
    -0x1.a9d0503946779p-5, 0x1.6a80d62d81b79p-5,  -0x1.041c12a59821cp-5, 0x1.bbc6a3705a031p-7,
};

// Angles as the double nearest them and the double nearest what is left.
inline constexpr double kAtanHalfHi = 0x1.dac670561bb4fp-2;
inline constexpr double kAtanHalfLo = 0x1.a2b7f222f65e2p-56;
inline constexpr double kQuarterPiHi = 0x1.921fb54442d18p-1;
inline constexpr double kQuarterPiLo = 0x1.1a62633145c07p-55;
inline constexpr double kHalfPiHi = 0x1.921fb54442d18p+0;
inline constexpr double kHalfPiLo = 0x1.1a62633145c07p-54;
inline constexpr double kPiHi = 0x1.921fb54442d18p+1;
inline constexpr double kPiLo = 0x1.1a62633145c07p-53;

// Veltkamp's splitting constant, 2^27 + 1.
inline constexpr double kSplitter = 134217729.0;

// The ordinary range: b at most kLargest, so that neither b + c a nor the
// splitting overflows; a at least kSmallest, so that Dekker's partial
// products of t (b + c a), about a, stay normal and exact; and a/b at least
// kSmallestRatio, so that tLow, below the last place of t, is normal too.
// Pairs outside it are scaled by a power of two first (exact) and, where a/b
// is below 2^-68, take t = a/b alone, correctly rounded.
inline constexpr double kLargest = 0x1p990;
inline constexpr double kSmallest = 0x1p-968;
inline constexpr double kSmallestRatio = 0x1p-900;
inline constexpr double kSmallLarger = 0x1p-900;
inline constexpr double kScaleDown = 0x1p-200;
inline constexpr double kScaleUp = 0x1p200;

// atan(1/2) + (pi/4 - atan(1/2)) is pi/4 to the bit: the difference of the
// two leading parts is exact (Sterbenz), so c's angle is a sum of masked
// parts rather than a choice among three.
static_assert(kAtanHalfHi + (kQuarterPiHi - kAtanHalfHi) == kQuarterPiHi);
static_assert(kHalfPiHi + kHalfPiHi == kPiHi && kHalfPiLo + kHalfPiLo == kPiLo);

} // namespace arctangent

// The constants in every lane, made once by a caller that runs many points:
// in memory beside the loop rather than rebuilt in it.
template <typename L>
struct ArctangentConstants {
    L zero = Broadcast<L>(0.0);
    L half = Broadcast<L>(0.5);
    L one = Broadcast<L>(1.0);
    L firstBound = Broadcast<L>(0.4375);
    L secondBound = Broadcast<L>(0.6875);
    L atanHalfHi = Broadcast<L>(arctangent::kAtanHalfHi);
    L atanHalfLo = Broadcast<L>(arctangent::kAtanHalfLo);
    L restOfQuarterHi = Broadcast<L>(arctangent::kQuarterPiHi - arctangent::kAtanHalfHi);
    L restOfQuarterLo = Broadcast<L>(arctangent::kQuarterPiLo - arctangent::kAtanHalfLo);
    L halfPiHi = Broadcast<L>(arctangent::kHalfPiHi);
    L halfPiLo = Broadcast<L>(arctangent::kHalfPiLo);
    L splitter = Broadcast<L>(arctangent::kSplitter);
    L largest = Broadcast<L>(arctangent::kLargest);
    L smallest = Broadcast<L>(arctangent::kSmallest);
    L smallestRatio = Broadcast<L>(arctangent::kSmallestRatio);
    L q[12] = {Broadcast<L>(arctangent::kQ[0]),  Broadcast<L>(arctangent::kQ[1]),
               Broadcast<L>(arctangent::kQ[2]),  Broadcast<L>(arctangent::kQ[3]),
               Broadcast<L>(arctangent::kQ[4]),  Broadcast<L>(arctangent::kQ[5]),
               Broadcast<L>(arctangent::kQ[6]),  Broadcast<L>(arctangent::kQ[7]),
               Broadcast<L>(arctangent::kQ[8]),  Broadcast<L>(arctangent::kQ[9]),
               Broadcast<L>(arctangent::kQ[10]), Broadcast<L>(arctangent::kQ[11])};
};

namespace arctangent {

// The rounding error of the product p = u * v, exactly (Dekker), for |u| and
// |v| small enough not to overflow when split and partial products that do
// not underflow.
template <typename L>
EMD_ALWAYS_INLINE L ProductError(L u, L v, L p, const ArctangentConstants<L>& k)
{
    const L uSplit = k.splitter * u;
    const L uHigh = uSplit - (uSplit - u);
    const L uLow = u - uHigh;
    const L vSplit = k.splitter * v;
    const L vHigh = vSplit - (vSplit - v);
    const L vLow = v - vHigh;
    return ((uHigh * vHigh - p) + uHigh * vLow + uLow * vHigh) + uLow * vLow;
}

// The angle of (x, y) from a = min(|x|, |y|) and b = max(|x|, |y|), as the
// top of this file says; kUnusual for pairs outside the ordinary range,
// which are scaled first.
template <typename L, bool kUnusual>
EMD_ALWAYS_INLINE L Angle(L y, L x, L a, L b, const ArctangentConstants<L>& k)
{
    const auto swapped = Abs(y) > Abs(x);
    [[maybe_unused]] auto tiny = a < k.zero; // set below, for the unusual pairs only
    if constexpr (kUnusual) {
        const L scale = Select(b > k.largest, Broadcast<L>(kScaleDown),
                               Select(b < Broadcast<L>(kSmallLarger), Broadcast<L>(kScaleUp), k.one));
        a = a * scale;
        b = b * scale;
        // An infinite b: the angle of (1, 1) or of (1, 0) (of NaN for a NaN
        // a, as a * 0 keeps it). b = 0 (and so a = 0): that of (1, 0), whose
        // octant the signs still choose.
        const auto infinite = b == Broadcast<L>(std::numeric_limits<double>::infinity());
        a = Select(infinite, Select(a == b, k.one, a * k.zero), a);
        b = Select(Either(infinite, b == k.zero), k.one, b);
        tiny = Either(a < k.smallest, a < k.smallestRatio * b);
    }

    // The reduction: c, atan c, and t + tLow. Past the second bound a/b is
    // past the first too, so the masked parts add up to each constant.
    const auto beyondFirst = a > k.firstBound * b;
    const auto beyondSecond = a > k.secondBound * b;
    const L c = Masked(beyondFirst, k.half) + Masked(beyondSecond, k.half);
    const L cHigh = Masked(beyondFirst, k.atanHalfHi) + Masked(beyondSecond, k.restOfQuarterHi);
    const L cLow = Masked(beyondFirst, k.atanHalfLo) + Masked(beyondSecond, k.restOfQuarterLo);
    const L numerator = a - c * b;
    const L ca = c * a;
    const L denominator = b + ca;
    const L denominatorLow = ca - (denominator - b);
    const L reciprocal = k.one / denominator;
    L t = numerator * reciprocal;
    const L product = t * denominator;
    const L remainder =
        ((numerator - product) - ProductError(t, denominator, product, k)) - t * denominatorLow;
    L tLow = remainder * reciprocal;
    if constexpr (kUnusual) {
        // a/b below 2^-68: atan t is t to far below its last place, and t
        // must be the one correctly rounded quotient. (Below kSmallestRatio
        // or with a below kSmallest, a/b is below 2^-68 after the scaling.)
        t = Select(tiny, numerator / denominator, t);
        tLow = Select(tiny, k.zero, tLow);
    }

    // Q: its two leading terms by Horner's rule, where the rounding of the
    // rest reaches the result only scaled by z; the rest, S(z) = kQ[2] +
    // ... + kQ[11] z^9, by Estrin's scheme, pairs of terms joined by z^2,
    // z^4 and z^8, which takes half the dependent steps of Horner's.
    const L z = t * t;
    const L z2 = z * z;
    const L z4 = z2 * z2;
    const L z8 = z4 * z4;
    const L s23 = k.q[2] + k.q[3] * z;
    const L s45 = k.q[4] + k.q[5] * z;
    const L s67 = k.q[6] + k.q[7] * z;
    const L s89 = k.q[8] + k.q[9] * z;
    const L s1011 = k.q[10] + k.q[11] * z;
    const L s25 = s23 + s45 * z2;
    const L s69 = s67 + s89 * z2;
    const L rest = (s25 + s69 * z4) + s1011 * z8;
    const L q = k.q[0] + z * (k.q[1] + z * rest);
    const L beyondT = t * (z * q); // atan t - t

    // u = c + atan t, as u + uError + the low parts.
    const L u = cHigh + t;
    const L uError = t - (u - cHigh);

    // The octant: K + s u, s = -1 where exactly one of "swapped" and "x
    // negative" holds; K = pi/2 where either does, pi where x is negative
    // alone (pi/2 twice).
    const auto negativeX = SignBit(x);
    const auto reflected = Differ(swapped, negativeX);
    const auto eitherWay = Either(swapped, negativeX);
    const auto negativeAlone = Both(negativeX, reflected);
    const L kHigh = Masked(eitherWay, k.halfPiHi) + Masked(negativeAlone, k.halfPiHi);
    const L kLow = Masked(eitherWay, k.halfPiLo) + Masked(negativeAlone, k.halfPiLo);
    const L su = FlipSign(u, reflected);
    const L v = kHigh + su;
    const L vError = su - (v - kHigh);
    // atan(t + tLow) = atan t + tLow / (1 + z) + O(tLow^2): the low part of
    // the quotient counts as tLow (1 - z), within z^2 of a part that is itself
    // below the last place of t. The low parts that are known early are
    // summed while the polynomial is still being evaluated; its term, the
    // last to come, is added last.
    const L tLowTerm = tLow - tLow * z;
    const L early = (vError + kLow) + FlipSign((uError + cLow) + tLowTerm, reflected);
    return CopySign(v + (early + FlipSign(beyondT, reflected)), y);
}

} // namespace arctangent

// atan2(y, x) for one value or two lanes; see the top of this file.
template <typename L>
EMD_ALWAYS_INLINE L Arctangent(L y, L x, const ArctangentConstants<L>& k)
{
    const L ax = Abs(x);
    const L ay = Abs(y);
    // A NaN reaches a or b either way round.
    const L a = Min(ax, ay);
    const L b = Max(ay, ax);
    if (Any(Either(Either(b > k.largest, a < k.smallest), a < k.smallestRatio * b)))
        return arctangent::Angle<L, true>(y, x, a, b, k);
    return arctangent::Angle<L, false>(y, x, a, b, k);
}

template <typename L>
L Arctangent(L y, L x)
{
    return Arctangent(y, x, ArctangentConstants<L>());
}

// atan2(y[i], x[i]) for i < n, two at a time; the same bits as one at a time.
void Arctangents(const double* y, const double* x, std::size_t n, double* angle);

} // namespace emd::detail
