// Each method as the steps it takes: a quadrature, then amplitude, phase and
// frequency in one walk.
#include "spectral/ModeAttributes.h"

#include "engine/core/PhaseAndFrequency.h"
#include "engine/core/PolarWalk.h"
#include "spectral/DirectQuadrature.h"

namespace emd::detail {

ModeAttributes::ModeAttributes(FrequencyMethod method, std::size_t n) : method_(method), n_(n)
{
    if (method != FrequencyMethod::DirectQuadrature)
        hilbert_.emplace(n);
    if (method != FrequencyMethod::Hilbert) {
        split_.emplace(n);
        carrier_.resize(n);
    }
}

void ModeAttributes::Compute(const double* mode, double step, double* amplitude, double* phase,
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
