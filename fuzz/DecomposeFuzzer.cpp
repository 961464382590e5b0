// Whole decompositions of arbitrary signals: bounded mode count, a consistent
// mode table, the signal recovered from modes and residue, and the same
// rounding as the plain step-by-step decomposition on short signals, down to
// the envelopes, knots and ratio of the last sifting pass.
#include "FuzzCheck.h"
#include "SignalDecoder.h"
#include "engine/Hht.h"
#include "../tests/engine/ReferenceEmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Bit for bit, except that any two NaNs are equal: which NaN an operation on
// NaNs returns depends on the order the compiler puts its operands in, and
// IEEE 754 leaves it open.
bool SameValues(const double* a, const std::vector<double>& b)
{
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (std::isnan(a[i]) && std::isnan(b[i]))
            continue;
        if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0)
            return false;
    }
    return true;
}

bool AllFinite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// The plain decomposition scans every interval for every sample; keep the
// signals it checks short.
const int kReferenceSamples = 160;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSignal s = DecodeSignal(data, size, 3000);
    const int n = static_cast<int>(s.y.size());
    HHT hht(n, s.x.data(), s.y.data(), 2, 0.0015);
    hht.Decompose();

    CHECK(hht.ModesQty >= 0 && hht.ModesQty <= hht.MaxModes);
    for (int k = 0; k < hht.MaxModes; ++k)
        CHECK((hht.Modes[k] != nullptr) == (k < hht.ModesQty));

    // The residue is the signal less each mode in turn.
    std::vector<double> residue = s.y;
    for (int k = 0; k < hht.ModesQty; ++k)
        for (int i = 0; i < n; ++i)
            residue[i] = residue[i] - hht.Modes[k][i];
    CHECK(SameValues(hht.Residue, residue));

    bool finite = AllFinite(s.y.data(), n) && AllFinite(hht.Residue, n);
    for (int k = 0; k < hht.ModesQty && finite; ++k)
        finite = AllFinite(hht.Modes[k], n);
    if (finite) {
        for (int i = 0; i < n; ++i) {
            double sum = hht.Residue[i];
            double scale = std::fabs(s.y[i]) + std::fabs(hht.Residue[i]);
            for (int k = 0; k < hht.ModesQty; ++k) {
                sum += hht.Modes[k][i];
                scale += std::fabs(hht.Modes[k][i]);
            }
            CHECK(std::fabs(sum - s.y[i]) <= 1e-13 * (hht.ModesQty + 1) * scale);
        }
    }

    if (n <= kReferenceSamples) {
        const reference::Decomposition expected = reference::Decompose(s.x, s.y, 2, 0.0015);
        CHECK(static_cast<int>(expected.modes.size()) == hht.ModesQty);
        for (int k = 0; k < hht.ModesQty; ++k)
            CHECK(SameValues(hht.Modes[k], expected.modes[k]));
        CHECK(SameValues(hht.Residue, expected.residue));
        // What the last pass leaves besides the mode.
        if (hht.ModesQty > 0) {
            const reference::LastPass& last = expected.lastPasses.back();
            CHECK(SameValues(&hht.Ratio, {last.ratio}));
            CHECK(SameValues(hht.Upper, last.upper));
            CHECK(SameValues(hht.Lower, last.lower));
            std::vector<int> knotIdx = last.minima;
            knotIdx.resize(static_cast<std::size_t>(n), 0);
            CHECK(hht.KnotsQty == static_cast<int>(last.minima.size()));
            CHECK(std::equal(knotIdx.begin(), knotIdx.end(), hht.KnotIdx));
        }
    }
    return 0;
}
