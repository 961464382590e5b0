// The instantaneous amplitude, phase and frequency of one mode by any of the
// methods. Private to the spectral library.
#pragma once

#include "spectral/AmFmSplit.h"
#include "spectral/HilbertTransform.h"

#include <emd/Hilbert.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace emd::detail {

// One thread's workspace for the attributes of modes of n samples by one
// method (see emd/Hilbert.h).
class ModeAttributes {
public:
    ModeAttributes(FrequencyMethod method, std::size_t n);

    FrequencyMethod Method() const { return method_; }
    std::size_t Length() const { return n_; }

    // Writes n values to each of amplitude, phase and frequency, three rows
    // apart from each other and from mode, at abscissa step `step`. mode is
    // read only. The phase row holds the quadrature on the way. Returns
    // false where the amplitude is beyond the doubles (its row then holds an
    // infinity): the mode's values are finite, but its envelope is not.
    bool Compute(const double* mode, double step, double* amplitude, double* phase, double* frequency);

private:
    void ComputeAsGiven(const double* mode, double step, double* amplitude, double* phase, double* frequency);

    FrequencyMethod method_;
    std::size_t n_;
    // What the method needs, and nothing more.
    std::optional<HilbertTransformer> hilbert_; // Hilbert and normalised Hilbert
    std::optional<AmFmSplit> split_;            // normalised Hilbert and quadrature
    std::vector<double> carrier_;               // normalised Hilbert and quadrature
    std::vector<double> scaled_;                // a mode near the top of the doubles, scaled down
};

} // namespace emd::detail
