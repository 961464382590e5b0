#include "testing/support/AngleError.h"

#include <cmath>

namespace support {

long double UlpsFromTrueAngle(double angle, double y, double x)
{
    const long double truth = std::atan2(static_cast<long double>(y), static_cast<long double>(x));
    int exponent = 0;
    std::frexp(std::fabs(truth), &exponent);
    const long double ulp = std::fmax(std::ldexp(1.0L, exponent - 53), std::ldexp(1.0L, -1074));
    return std::fabs(static_cast<long double>(angle) - truth) / ulp;
}

} // namespace support
