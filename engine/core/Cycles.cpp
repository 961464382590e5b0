#include "engine/core/Cycles.h"

#include "engine/core/F64x2.h"
#include "engine/core/SiftRules.h"

#include <cmath>

namespace emd::detail {

namespace {

const double kTwoPi = 6.283185307179586;

// 1/k! for the odd k of the sine's series (3 to 17) and the even k of the
// cosine's (2 to 16), innermost first.
const double kSine[] = {1.0 / 355687428096000.0, -1.0 / 1307674368000.0, 1.0 / 6227020800.0,
                        -1.0 / 39916800.0,       1.0 / 362880.0,         -1.0 / 5040.0,
                        1.0 / 120.0,             -1.0 / 6.0};
const double kCosine[] = {1.0 / 20922789888000.0, -1.0 / 87178291200.0, 1.0 / 479001600.0,
                          -1.0 / 3628800.0,       1.0 / 40320.0,        -1.0 / 720.0,
                          1.0 / 24.0,             -1.0 / 2.0};

template <typename T>
T Horner(const double (&coefficients)[8], T w)
{
    T p = Broadcast(coefficients[0], w);
    for (int k = 1; k < 8; ++k)
        p = p * w + Broadcast(coefficients[k], w);
    return p * w + Broadcast(1.0, w);
}

// The turn t reduced: the quarter turns q (0 to 4) and the rest s.
void Reduce(double t, double& q, double& s)
{
    const double r = t - std::floor(t);
    q = std::floor(r * 4.0 + 0.5);
    s = r - q * 0.25;
}

// (sin, cos) of the whole turn from those of the rest and the quarter turns.
void Rotate(double q, double sinZ, double cosZ, double& sine, double& cosine)
{
    // q is 0 to 4 for every finite turn; a turn that is not finite has a NaN
    // rest, which the series hands on as it is.
    const int quarters = q >= 0.0 && q <= 4.0 ? static_cast<int>(q) : 0;
    switch (quarters % 4) {
    case 0:
        sine = sinZ;
        cosine = cosZ;
        return;
    case 1:
        sine = cosZ;
        cosine = -sinZ;
        return;
    case 2:
        sine = -sinZ;
        cosine = -cosZ;
        return;
    default:
        sine = -cosZ;
        cosine = sinZ;
        return;
    }
}

} // namespace

void SinCosCycles(double t, double& sine, double& cosine)
{
    double q = 0.0;
    double s = 0.0;
    Reduce(t, q, s);
    const double z = s * kTwoPi;
    const double w = z * z;
    Rotate(q, z * Horner(kSine, w), Horner(kCosine, w), sine, cosine);
}

void SinCosOfTurns(double f, const double* x, std::size_t n, double* sine, double* cosine)
{
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        double q0 = 0.0;
        double q1 = 0.0;
        double s0 = 0.0;
        double s1 = 0.0;
        Reduce(f * (x[i] - x[0]), q0, s0);
        Reduce(f * (x[i + 1] - x[0]), q1, s1);
        const F64x2 z = Pair(s0, s1) * Splat(kTwoPi);
        const F64x2 w = z * z;
        const F64x2 sinZ = z * Horner(kSine, w);
        const F64x2 cosZ = Horner(kCosine, w);
        Rotate(q0, Low(sinZ), Low(cosZ), sine[i], cosine[i]);
        Rotate(q1, High(sinZ), High(cosZ), sine[i + 1], cosine[i + 1]);
    }
    for (; i < n; ++i)
        SinCosCycles(f * (x[i] - x[0]), sine[i], cosine[i]);
}

} // namespace emd::detail
