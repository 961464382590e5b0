// Each method as the steps it takes: a quadrature, then amplitude, phase and
// frequency in one walk.
#include "spectral/ModeAttributes.h"

#include "engine/core/PhaseAndFrequency.h"
#include "engine/core/PolarWalk.h"
#include "engine/core/PowerOfTwo.h"
#include "spectral/DirectQuadrature.h"

namespace emd::detail {

namespace {

// A transform sums up to n of a mode's values (times 2 for the analytic
// signal's doubled half), and the amplitude-frequency split's splines
// overshoot their knots: a mode whose largest value is below
// 2^(1023 - bits of n - 4) keeps every such sum a double. Above it, the mode
// is worked at a scale where they are, by a power of two, which scales every
// sum, product, quotient, root and angle exactly: phase and frequency are
// those of the mode itself, and the amplitude is scaled back.
bool NeedsScale(std::size_t n, int exponent)
{
    int bits = 0;
    for (std::size_t v = n; v != 0; v >>= 1)
        ++bits;
    return exponent > 1023 - bits - 4;
}

} // namespace

ModeAttributes::ModeAttributes(FrequencyMethod method, std::size_t n) : method_(method), n_(n)
{
    if (method != FrequencyMethod::DirectQuadrature)
        hilbert_.emplace(n);
    if (method != FrequencyMethod::Hilbert) {
        split_.emplace(n);
        carrier_.resize(n);
    }
}

bool ModeAttributes::Compute(const double* mode, double step, double* amplitude, double* phase,
                             double* frequency)
{
    int exponent = 0;
    if (!LargestExponent(mode, n_, exponent) || !NeedsScale(n_, exponent)) {
        ComputeAsGiven(mode, step, amplitude, phase, frequency);
        return true;
    }
    scaled_.assign(mode, mode + n_);
    ScaleByPowerOfTwo(scaled_.data(), n_, -exponent);
    ComputeAsGiven(scaled_.data(), step, amplitude, phase, frequency);
    ScaleByPowerOfTwo(amplitude, n_, exponent);
    return AllFinite(amplitude, n_);
}

void ModeAttributes::ComputeAsGiven(const double* mode, double step, double* amplitude, double* phase,
                                    double* frequency)
{
    switch (method_) {
    case FrequencyMethod::Hilbert: {
        const double* h = hilbert_->Transform(mode, phase);
        if (!PolarWalk(mode, h, n_, step, {amplitude, phase, frequency})) {
            // A row of extreme values takes the scaled modulus, from H made
            // again where the walk has written the phase over it.
            if (h == phase)
                h = hilbert_->Transform(mode, nullptr);
            Modulus(mode, h, n_, amplitude);
        }
        break;
    }
    case FrequencyMethod::NormalizedHilbert: {
        split_->Split(mode, amplitude, carrier_.data());
        const double* h = hilbert_->Transform(carrier_.data(), phase);
        PolarWalk(carrier_.data(), h, n_, step, {nullptr, phase, frequency});
        break;
    }
    case FrequencyMethod::DirectQuadrature:
        split_->Split(mode, amplitude, carrier_.data());
        DirectQuadrature(carrier_.data(), n_, phase);
        PolarWalk(carrier_.data(), phase, n_, step, {nullptr, phase, frequency});
        break;
    }
}

} // namespace emd::detail
