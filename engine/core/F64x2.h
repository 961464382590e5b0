// Two doubles side by side: the one vocabulary the fast sifting pass is
// written in. Private to the engine.
//
// Every operation on a pair is, lane by lane, one correctly rounded IEEE 754
// operation (or an exact move), so all implementations give the same bits:
//   - plain C++, two doubles, which every compiler builds;
//   - SSE2, where the compiler says it targets x86-64 SSE2;
//   - NEON (float64x2_t), where it targets aarch64 with Advanced SIMD.
// Defining EMD_PLAIN_LANES (the CMake option of that name) forces the plain
// one on any machine. The tests run against each; see tests/engine/F64x2Test.
#pragma once

#include <cmath>
#include <cstdint>

#if !defined(EMD_PLAIN_LANES) && (defined(__SSE2__) || defined(_M_X64))
#define EMD_LANES_SSE2 1
#include <emmintrin.h>
#elif !defined(EMD_PLAIN_LANES) && defined(__aarch64__) && defined(__ARM_NEON)
#define EMD_LANES_NEON 1
#include <arm_neon.h>
#endif

namespace emd::detail {

#if defined(EMD_LANES_SSE2)

constexpr const char* kLanesName = "SSE2";

struct F64x2 {
    __m128d v;
};

inline F64x2 Load(const double* p) { return {_mm_loadu_pd(p)}; }
inline void Store(double* p, F64x2 a) { _mm_storeu_pd(p, a.v); }
inline F64x2 Pair(double low, double high) { return {_mm_set_pd(high, low)}; }
inline F64x2 Splat(double value) { return {_mm_set1_pd(value)}; }
inline double Low(F64x2 a) { return _mm_cvtsd_f64(a.v); }
inline double High(F64x2 a) { return _mm_cvtsd_f64(_mm_unpackhi_pd(a.v, a.v)); }

inline F64x2 operator+(F64x2 a, F64x2 b) { return {_mm_add_pd(a.v, b.v)}; }
inline F64x2 operator-(F64x2 a, F64x2 b) { return {_mm_sub_pd(a.v, b.v)}; }
inline F64x2 operator*(F64x2 a, F64x2 b) { return {_mm_mul_pd(a.v, b.v)}; }
inline F64x2 operator/(F64x2 a, F64x2 b) { return {_mm_div_pd(a.v, b.v)}; }

// (a.high, a.low)
inline F64x2 Swap(F64x2 a) { return {_mm_shuffle_pd(a.v, a.v, 1)}; }
// (a.low, b.low) and (a.high, b.high)
inline F64x2 Lows(F64x2 a, F64x2 b) { return {_mm_unpacklo_pd(a.v, b.v)}; }
inline F64x2 Highs(F64x2 a, F64x2 b) { return {_mm_unpackhi_pd(a.v, b.v)}; }
// Both lanes with the sign bit cleared.
inline F64x2 Abs(F64x2 a) { return {_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)}; }

// Bit 0 for the low lane, bit 1 for the high lane: a > b, and !(a >= b),
// which holds where either value is NaN.
inline unsigned GreaterMask(F64x2 a, F64x2 b)
{
    return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpgt_pd(a.v, b.v)));
}
inline unsigned NotGreaterEqualMask(F64x2 a, F64x2 b)
{
    return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpnge_pd(a.v, b.v)));
}

inline F64x2 Sqrt(F64x2 a) { return {_mm_sqrt_pd(a.v)}; }
// (a.high, b.low): the pair that straddles two pairs in a row.
inline F64x2 Straddle(F64x2 a, F64x2 b) { return {_mm_shuffle_pd(a.v, b.v, 1)}; }

// A lane mask: every bit of a lane set where the condition holds.
struct Mask2 {
    __m128d v;
};

inline Mask2 operator>(F64x2 a, F64x2 b) { return {_mm_cmpgt_pd(a.v, b.v)}; }
inline Mask2 operator<(F64x2 a, F64x2 b) { return {_mm_cmplt_pd(a.v, b.v)}; }
inline Mask2 operator>=(F64x2 a, F64x2 b) { return {_mm_cmpge_pd(a.v, b.v)}; }
inline Mask2 operator<=(F64x2 a, F64x2 b) { return {_mm_cmple_pd(a.v, b.v)}; }
inline Mask2 operator==(F64x2 a, F64x2 b) { return {_mm_cmpeq_pd(a.v, b.v)}; }
inline Mask2 Both(Mask2 a, Mask2 b) { return {_mm_and_pd(a.v, b.v)}; }
inline Mask2 Either(Mask2 a, Mask2 b) { return {_mm_or_pd(a.v, b.v)}; }
inline Mask2 Differ(Mask2 a, Mask2 b) { return {_mm_xor_pd(a.v, b.v)}; }
inline bool Any(Mask2 m) { return _mm_movemask_pd(m.v) != 0; }
inline bool All(Mask2 m) { return _mm_movemask_pd(m.v) == 3; }
inline F64x2 Select(Mask2 m, F64x2 whenSet, F64x2 otherwise)
{
    return {_mm_or_pd(_mm_and_pd(m.v, whenSet.v), _mm_andnot_pd(m.v, otherwise.v))};
}
// Select(m, a, +0.0).
inline F64x2 Masked(Mask2 m, F64x2 a) { return {_mm_and_pd(m.v, a.v)}; }
// a < b ? a : b and a > b ? a : b, lane by lane: b where they are unordered.
inline F64x2 Min(F64x2 a, F64x2 b) { return {_mm_min_pd(a.v, b.v)}; }
inline F64x2 Max(F64x2 a, F64x2 b) { return {_mm_max_pd(a.v, b.v)}; }
// Where the sign bit is set (negative numbers, -0.0, NaNs with the bit set):
// each lane's top 32 bits shifted arithmetically, then copied to its bottom.
inline Mask2 SignBit(F64x2 a)
{
    const __m128i top = _mm_srai_epi32(_mm_castpd_si128(a.v), 31);
    return {_mm_castsi128_pd(_mm_shuffle_epi32(top, _MM_SHUFFLE(3, 3, 1, 1)))};
}
// a with its sign bit flipped where m is set.
inline F64x2 FlipSign(F64x2 a, Mask2 m) { return {_mm_xor_pd(a.v, _mm_and_pd(m.v, _mm_set1_pd(-0.0)))}; }
// magnitude's bits with sign's sign bit.
inline F64x2 CopySign(F64x2 magnitude, F64x2 sign)
{
    const __m128d bit = _mm_set1_pd(-0.0);
    return {_mm_or_pd(_mm_andnot_pd(bit, magnitude.v), _mm_and_pd(bit, sign.v))};
}

#elif defined(EMD_LANES_NEON)

constexpr const char* kLanesName = "NEON";

struct F64x2 {
    float64x2_t v;
};

inline F64x2 Load(const double* p) { return {vld1q_f64(p)}; }
inline void Store(double* p, F64x2 a) { vst1q_f64(p, a.v); }
inline F64x2 Pair(double low, double high) { return {vcombine_f64(vdup_n_f64(low), vdup_n_f64(high))}; }
inline F64x2 Splat(double value) { return {vdupq_n_f64(value)}; }
inline double Low(F64x2 a) { return vgetq_lane_f64(a.v, 0); }
inline double High(F64x2 a) { return vgetq_lane_f64(a.v, 1); }

inline F64x2 operator+(F64x2 a, F64x2 b) { return {vaddq_f64(a.v, b.v)}; }
inline F64x2 operator-(F64x2 a, F64x2 b) { return {vsubq_f64(a.v, b.v)}; }
inline F64x2 operator*(F64x2 a, F64x2 b) { return {vmulq_f64(a.v, b.v)}; }
inline F64x2 operator/(F64x2 a, F64x2 b) { return {vdivq_f64(a.v, b.v)}; }

inline F64x2 Swap(F64x2 a) { return {vextq_f64(a.v, a.v, 1)}; }
inline F64x2 Lows(F64x2 a, F64x2 b) { return {vzip1q_f64(a.v, b.v)}; }
inline F64x2 Highs(F64x2 a, F64x2 b) { return {vzip2q_f64(a.v, b.v)}; }
inline F64x2 Abs(F64x2 a) { return {vabsq_f64(a.v)}; }

inline unsigned LaneBits(uint64x2_t mask)
{
    return static_cast<unsigned>((vgetq_lane_u64(mask, 0) & 1u) | (vgetq_lane_u64(mask, 1) & 2u));
}
inline unsigned GreaterMask(F64x2 a, F64x2 b) { return LaneBits(vcgtq_f64(a.v, b.v)); }
inline unsigned NotGreaterEqualMask(F64x2 a, F64x2 b) { return ~LaneBits(vcgeq_f64(a.v, b.v)) & 3u; }

inline F64x2 Sqrt(F64x2 a) { return {vsqrtq_f64(a.v)}; }
inline F64x2 Straddle(F64x2 a, F64x2 b) { return {vextq_f64(a.v, b.v, 1)}; }

struct Mask2 {
    uint64x2_t v;
};

inline Mask2 operator>(F64x2 a, F64x2 b) { return {vcgtq_f64(a.v, b.v)}; }
inline Mask2 operator<(F64x2 a, F64x2 b) { return {vcltq_f64(a.v, b.v)}; }
inline Mask2 operator>=(F64x2 a, F64x2 b) { return {vcgeq_f64(a.v, b.v)}; }
inline Mask2 operator<=(F64x2 a, F64x2 b) { return {vcleq_f64(a.v, b.v)}; }
inline Mask2 operator==(F64x2 a, F64x2 b) { return {vceqq_f64(a.v, b.v)}; }
inline Mask2 Both(Mask2 a, Mask2 b) { return {vandq_u64(a.v, b.v)}; }
inline Mask2 Either(Mask2 a, Mask2 b) { return {vorrq_u64(a.v, b.v)}; }
inline Mask2 Differ(Mask2 a, Mask2 b) { return {veorq_u64(a.v, b.v)}; }
inline bool Any(Mask2 m) { return LaneBits(m.v) != 0; }
inline bool All(Mask2 m) { return LaneBits(m.v) == 3; }
inline F64x2 Select(Mask2 m, F64x2 whenSet, F64x2 otherwise) { return {vbslq_f64(m.v, whenSet.v, otherwise.v)}; }
inline F64x2 Masked(Mask2 m, F64x2 a)
{
    return {vreinterpretq_f64_u64(vandq_u64(m.v, vreinterpretq_u64_f64(a.v)))};
}
// NEON's own minimum and maximum return NaN for a NaN operand; these keep
// SSE2's rule, b where the two are unordered.
inline F64x2 Min(F64x2 a, F64x2 b) { return {vbslq_f64(vcltq_f64(a.v, b.v), a.v, b.v)}; }
inline F64x2 Max(F64x2 a, F64x2 b) { return {vbslq_f64(vcgtq_f64(a.v, b.v), a.v, b.v)}; }
inline Mask2 SignBit(F64x2 a)
{
    return {vreinterpretq_u64_s64(vshrq_n_s64(vreinterpretq_s64_f64(a.v), 63))};
}
inline F64x2 FlipSign(F64x2 a, Mask2 m)
{
    const uint64x2_t bit = vandq_u64(m.v, vdupq_n_u64(0x8000000000000000ULL));
    return {vreinterpretq_f64_u64(veorq_u64(vreinterpretq_u64_f64(a.v), bit))};
}
inline F64x2 CopySign(F64x2 magnitude, F64x2 sign)
{
    return {vbslq_f64(vdupq_n_u64(0x8000000000000000ULL), sign.v, magnitude.v)};
}

#else

constexpr const char* kLanesName = "plain";

struct F64x2 {
    double low;
    double high;
};

inline F64x2 Load(const double* p) { return {p[0], p[1]}; }
inline void Store(double* p, F64x2 a)
{
    p[0] = a.low;
    p[1] = a.high;
}
inline F64x2 Pair(double low, double high) { return {low, high}; }
inline F64x2 Splat(double value) { return {value, value}; }
inline double Low(F64x2 a) { return a.low; }
inline double High(F64x2 a) { return a.high; }

inline F64x2 operator+(F64x2 a, F64x2 b) { return {a.low + b.low, a.high + b.high}; }
inline F64x2 operator-(F64x2 a, F64x2 b) { return {a.low - b.low, a.high - b.high}; }
inline F64x2 operator*(F64x2 a, F64x2 b) { return {a.low * b.low, a.high * b.high}; }
inline F64x2 operator/(F64x2 a, F64x2 b) { return {a.low / b.low, a.high / b.high}; }

inline F64x2 Swap(F64x2 a) { return {a.high, a.low}; }
inline F64x2 Lows(F64x2 a, F64x2 b) { return {a.low, b.low}; }
inline F64x2 Highs(F64x2 a, F64x2 b) { return {a.high, b.high}; }
// fabs clears the sign bit, as the SIMD forms do.
inline F64x2 Abs(F64x2 a) { return {std::fabs(a.low), std::fabs(a.high)}; }

inline unsigned GreaterMask(F64x2 a, F64x2 b)
{
    return static_cast<unsigned>(a.low > b.low) | static_cast<unsigned>(a.high > b.high) << 1;
}
inline unsigned NotGreaterEqualMask(F64x2 a, F64x2 b)
{
    return static_cast<unsigned>(!(a.low >= b.low)) | static_cast<unsigned>(!(a.high >= b.high)) << 1;
}

inline F64x2 Sqrt(F64x2 a) { return {std::sqrt(a.low), std::sqrt(a.high)}; }
inline F64x2 Straddle(F64x2 a, F64x2 b) { return {a.high, b.low}; }

struct Mask2 {
    bool low;
    bool high;
};

inline Mask2 operator>(F64x2 a, F64x2 b) { return {a.low > b.low, a.high > b.high}; }
inline Mask2 operator<(F64x2 a, F64x2 b) { return {a.low < b.low, a.high < b.high}; }
inline Mask2 operator>=(F64x2 a, F64x2 b) { return {a.low >= b.low, a.high >= b.high}; }
inline Mask2 operator<=(F64x2 a, F64x2 b) { return {a.low <= b.low, a.high <= b.high}; }
inline Mask2 operator==(F64x2 a, F64x2 b) { return {a.low == b.low, a.high == b.high}; }
inline Mask2 Both(Mask2 a, Mask2 b) { return {a.low && b.low, a.high && b.high}; }
inline Mask2 Either(Mask2 a, Mask2 b) { return {a.low || b.low, a.high || b.high}; }
inline Mask2 Differ(Mask2 a, Mask2 b) { return {a.low != b.low, a.high != b.high}; }
inline bool Any(Mask2 m) { return m.low || m.high; }
inline bool All(Mask2 m) { return m.low && m.high; }
inline F64x2 Select(Mask2 m, F64x2 whenSet, F64x2 otherwise)
{
    return {m.low ? whenSet.low : otherwise.low, m.high ? whenSet.high : otherwise.high};
}
inline F64x2 Masked(Mask2 m, F64x2 a) { return {m.low ? a.low : 0.0, m.high ? a.high : 0.0}; }
inline F64x2 Min(F64x2 a, F64x2 b) { return {a.low < b.low ? a.low : b.low, a.high < b.high ? a.high : b.high}; }
inline F64x2 Max(F64x2 a, F64x2 b) { return {a.low > b.low ? a.low : b.low, a.high > b.high ? a.high : b.high}; }
inline Mask2 SignBit(F64x2 a) { return {std::signbit(a.low), std::signbit(a.high)}; }
// Negation flips the sign bit alone, NaNs included.
inline F64x2 FlipSign(F64x2 a, Mask2 m) { return {m.low ? -a.low : a.low, m.high ? -a.high : a.high}; }
inline F64x2 CopySign(F64x2 magnitude, F64x2 sign)
{
    return {std::copysign(magnitude.low, sign.low), std::copysign(magnitude.high, sign.high)};
}

#endif

// The same vocabulary for one double, so that an algorithm written once
// against it (a template over the lane type) runs on single values as well as
// on pairs: a mask is a bool.
inline double Sqrt(double a) { return std::sqrt(a); }
inline double Abs(double a) { return std::fabs(a); }
inline bool Both(bool a, bool b) { return a && b; }
inline bool Either(bool a, bool b) { return a || b; }
inline bool Differ(bool a, bool b) { return a != b; }
inline bool Any(bool m) { return m; }
inline bool All(bool m) { return m; }
inline double Select(bool m, double whenSet, double otherwise) { return m ? whenSet : otherwise; }
inline double Masked(bool m, double a) { return m ? a : 0.0; }
inline double Min(double a, double b) { return a < b ? a : b; }
inline double Max(double a, double b) { return a > b ? a : b; }
inline bool SignBit(double a) { return std::signbit(a); }
inline double FlipSign(double a, bool m) { return m ? -a : a; }
inline double CopySign(double magnitude, double sign) { return std::copysign(magnitude, sign); }

// A value in every lane of L: double or F64x2.
template <typename L>
L Broadcast(double value);
template <>
inline double Broadcast<double>(double value)
{
    return value;
}
template <>
inline F64x2 Broadcast<F64x2>(double value)
{
    return Splat(value);
}

// (values[first], values[second]): one coefficient from each of two intervals.
inline F64x2 Gather(const double* values, int first, int second)
{
    return Pair(values[first], values[second]);
}

// The index of the lowest set bit of a word, found by de Bruijn's
// multiplication: the word's lowest bit times a sequence in which every run of
// six bits differs leaves a distinct pattern in the product's top six bits.
constexpr std::uint64_t kDeBruijnSequence = 0x022fdd63cc95386dULL;

struct BitPositions {
    unsigned char of[64];
};

constexpr BitPositions PositionsByTopBits()
{
    BitPositions table{};
    for (int bit = 0; bit < 64; ++bit)
        table.of[(kDeBruijnSequence << bit) >> 58] = static_cast<unsigned char>(bit);
    return table;
}

inline constexpr BitPositions kBitPositions = PositionsByTopBits();

// bits must not be 0.
inline int CountTrailingZerosPortable(std::uint64_t bits)
{
    const std::uint64_t lowest = bits & (~bits + 1);
    return kBitPositions.of[(lowest * kDeBruijnSequence) >> 58];
}

// The number of set bits of a word, by adding neighbouring counts in ever
// wider fields.
inline int PopCountPortable(std::uint64_t bits)
{
    bits = bits - ((bits >> 1) & 0x5555555555555555ULL);
    bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<int>((bits * 0x0101010101010101ULL) >> 56);
}

// The same, in one instruction where the compiler offers it; the plain build
// keeps the portable forms, so that the tests run them too.
#if !defined(EMD_PLAIN_LANES) && defined(__GNUC__)
inline int CountTrailingZeros(std::uint64_t bits)
{
    return __builtin_ctzll(bits);
}
inline int PopCount(std::uint64_t bits)
{
    return __builtin_popcountll(bits);
}
#else
inline int CountTrailingZeros(std::uint64_t bits)
{
    return CountTrailingZerosPortable(bits);
}
inline int PopCount(std::uint64_t bits)
{
    return PopCountPortable(bits);
}
#endif

} // namespace emd::detail
