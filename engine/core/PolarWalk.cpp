// Modulus, argument, unwrapping and slope in one walk.
//
// The unwrapping is the one sequential part: each sample's whole turns are
// the previous sample's plus -1, 0 or 1. Those steps are found two at a time
// and added up within the pair (whole numbers, so exactly, in any order), so
// that the angles themselves, the bulk of the work, run two lanes wide and
// independently from pair to pair.
//
// The modulus is taken without the plain form's scale, which changes no bit
// wherever every squared modulus lies within 2^-480 .. 2^480: then the
// larger square of each sample, scaled or not, is normal and scales exactly,
// and a smaller one that does not lies far below its last place. A row with
// any other square is left to the plain form.
#include "engine/core/PolarWalk.h"

#include "engine/core/Arctangent.h"
#include "engine/core/F64x2.h"

#include <cmath>

namespace emd::detail {

namespace {

constexpr double kSmallestSquare = 0x1p-480;
constexpr double kLargestSquare = 0x1p480;

// The whole turns before a sample: -1 where the argument stepped up by more
// than pi, +1 where it stepped down by more than pi.
double TurnStep(double step)
{
    if (step > kPi)
        return -1.0;
    if (step < -kPi)
        return 1.0;
    return 0.0;
}

bool SquareInRange(double square)
{
    return square >= kSmallestSquare && square <= kLargestSquare;
}

} // namespace

bool PolarWalk(const double* re, const double* im, std::size_t n, double step, const PolarRows& out)
{
    double* const phase = out.phase;
    double* const frequency = out.frequency;
    bool inRange = true;
    if (out.modulus != nullptr) {
        const double square = re[0] * re[0] + im[0] * im[0];
        out.modulus[0] = Sqrt(square);
        inRange = SquareInRange(square);
    }
    double wrapped = Arctangent(im[0], re[0]);
    double turns = 0.0;
    phase[0] = wrapped + kTwoPi * turns;

    const double central = kTwoPi * (2.0 * step);
    std::size_t i = 1;
    if (n >= 3) {
        const ArctangentConstants<F64x2> k;
        const F64x2 pi = Splat(kPi);
        const F64x2 minusPi = Splat(-kPi);
        const F64x2 twoPi = Splat(kTwoPi);
        const F64x2 one = Splat(1.0);
        const F64x2 zero = Splat(0.0);
        const F64x2 centralStep = Splat(central);
        const F64x2 smallestSquare = Splat(kSmallestSquare);
        const F64x2 largestSquare = Splat(kLargestSquare);
        F64x2 lastWrapped = Splat(wrapped);
        F64x2 lastPhase = Splat(phase[0]);
        F64x2 lastTurns = Splat(turns);
        Mask2 pairsInRange = smallestSquare <= largestSquare; // true in both lanes
        for (; i + 2 <= n; i += 2) {
            const F64x2 x = Load(re + i);
            const F64x2 y = Load(im + i);
            if (out.modulus != nullptr) {
                const F64x2 square = x * x + y * y;
                Store(out.modulus + i, Sqrt(square));
                pairsInRange = Both(pairsInRange, Both(square >= smallestSquare, square <= largestSquare));
            }
            const F64x2 w = Arctangent(y, x, k);
            const F64x2 stepped = w - Straddle(lastWrapped, w);
            const F64x2 turnStep = Masked(stepped < minusPi, one) - Masked(stepped > pi, one);
            // (T + s0, T + (s0 + s1)): whole numbers, so the sums are exact.
            const F64x2 pairTurns = lastTurns + (turnStep + Straddle(zero, turnStep));
            const F64x2 p = w + twoPi * pairTurns;
            Store(phase + i, p);
            // Samples i - 1 and i; sample 0's is one-sided, written below.
            Store(frequency + i - 1, (p - lastPhase) / centralStep);
            lastWrapped = w;
            lastPhase = p;
            lastTurns = Highs(pairTurns, pairTurns);
        }
        wrapped = High(lastWrapped);
        turns = High(lastTurns);
        inRange = inRange && All(pairsInRange);
    }
    for (std::size_t j = i; j < n; ++j) {
        const double w = Arctangent(im[j], re[j]);
        if (out.modulus != nullptr) {
            const double square = re[j] * re[j] + im[j] * im[j];
            out.modulus[j] = Sqrt(square);
            inRange = inRange && SquareInRange(square);
        }
        turns = turns + TurnStep(w - wrapped);
        wrapped = w;
        phase[j] = w + kTwoPi * turns;
    }

    if (n == 1) {
        frequency[0] = std::nan("");
    } else {
        const double oneSided = kTwoPi * step;
        frequency[0] = (phase[1] - phase[0]) / oneSided;
        for (std::size_t j = i > 1 ? i - 1 : 1; j + 1 < n; ++j)
            frequency[j] = (phase[j + 1] - phase[j - 1]) / central;
        frequency[n - 1] = (phase[n - 1] - phase[n - 2]) / oneSided;
    }
    return inRange;
}

} // namespace emd::detail
