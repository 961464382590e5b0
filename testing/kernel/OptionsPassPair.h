// One sifting pass over the same component by any rules of emd/Options.h,
// computed by the engine's fast kernels and by its plain public forms
// (emd/Envelopes.h, then the mean and what the stop rules sum and count,
// sample by sample), so that the two can be compared bit for bit.
#pragma once

#include <emd/Options.h>

#include <cstddef>
#include <string>
#include <vector>

namespace kernel {

struct OptionsPass {
    // Each envelope's knots, end rule applied: abscissae and values.
    std::vector<double> upperKnotX, upperKnotY, lowerKnotX, lowerKnotY;
    std::size_t maxima = 0; // interior knots of each kind
    std::size_t minima = 0;
    std::size_t zeroCrossings = 0; // of the component before the pass
    std::vector<double> upper;
    std::vector<double> lower;
    std::vector<double> h; // the component less the mean envelope
    // The sums of the pass, rescaled where one overflowed (as the engine's
    // rule says), and Rilling's counts over the interior samples.
    double mean = 0.0;
    double component = 0.0;
    double change = 0.0;
    std::size_t loud1 = 0;
    std::size_t loud2 = 0;
};

// The knots, ends and splines of options (its flat step aside: flatLimit is
// the limit itself), sums and counts for every stop rule. x strictly
// increasing, as long as h.
OptionsPass PlainPass(const std::vector<double>& x, const std::vector<double>& h,
                      const emd::SiftOptions& options, double flatLimit);
OptionsPass FastPass(const std::vector<double>& x, const std::vector<double>& h,
                     const emd::SiftOptions& options, double flatLimit);

// Empty when the two passes agree bit for bit (any NaN matching any NaN);
// otherwise what differs first.
std::string Difference(const OptionsPass& fast, const OptionsPass& plain);

} // namespace kernel
