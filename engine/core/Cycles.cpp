#include "engine/core/Cycles.h"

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

double Horner(const double (&coefficients)[8], double w)
{
    double p = coefficients[0];
    for (int k = 1; k < 8; ++k)
        p = p * w + coefficients[k];
    return p * w + 1.0;
}

} // namespace

void SinCosCycles(double t, double& sine, double& cosine)
{
    const double r = t - std::floor(t);
    const double q = std::floor(r * 4.0 + 0.5);
    const double s = r - q * 0.25;
    const double z = s * kTwoPi;
    const double w = z * z;
    const double sinZ = z * Horner(kSine, w);
    const double cosZ = Horner(kCosine, w);
    switch (static_cast<int>(q) % 4) {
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

} // namespace emd::detail
