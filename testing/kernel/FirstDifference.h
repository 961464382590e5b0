// The first difference between the fast and the plain form of a list a pass
// computes, compared as support::SameBits compares: any NaN matches any NaN,
// +0 and -0 differ.
#pragma once

#include "testing/support/SameBits.h"

#include <sstream>
#include <string>
#include <vector>

namespace kernel {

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
        if (!support::SameBits(static_cast<double>(fast[i]), static_cast<double>(plain[i]))) {
            out << what << "[" << i << "]: " << fast[i] << ", plain " << plain[i];
            return out.str();
        }
    }
    return {};
}

} // namespace kernel
