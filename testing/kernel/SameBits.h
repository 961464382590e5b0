// Bit-for-bit comparison of the two ways of computing a pass: equal bits,
// except that any NaN matches any NaN (which NaN an operation on NaNs
// returns depends on the order the compiler puts its operands in, and IEEE
// 754 leaves it open); +0 and -0 differ.
#pragma once

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace kernel {

inline bool SameBits(double a, double b)
{
    if (std::isnan(a) && std::isnan(b))
        return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Empty when fast and plain agree; otherwise what differs first.
template <typename T>
std::string FirstDifference(const char* what, const std::vector<T>& fast, const std::vector<T>& plain)
{
    std::ostringstream out;
    out.precision(17);
    if (fast.size() != plain.size()) {
        out << what << ": " << fast.size() << " entries, plain " << plain.size();
        return out.str();
    }
    for (std::size_t i = 0; i < fast.size(); ++i) {
        if (!SameBits(static_cast<double>(fast[i]), static_cast<double>(plain[i]))) {
            out << what << "[" << i << "]: " << fast[i] << ", plain " << plain[i];
            return out.str();
        }
    }
    return {};
}

} // namespace kernel
