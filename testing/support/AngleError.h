// How far an angle lies from the true atan2, for the tests and the fuzzer of
// the library's own arctangent.
#pragma once

namespace support {

// |angle - atan2(y, x)| in units in the last place of the true angle (the
// spacing of doubles at its magnitude, 2^-1074 at the least), the true angle
// taken as the long double atan2: 11 more bits on x86-64, 60 on aarch64.
long double UlpsFromTrueAngle(double angle, double y, double x);

} // namespace support
