// One sifting pass over the same component, computed by the engine's fast
// kernels and by its plain public forms, so that the two can be compared bit
// for bit. This comparison is what lets anyone change the fast path safely.
#pragma once

#include <string>
#include <vector>

namespace kernel {

struct Pass {
    std::vector<int> maxima; // knots of the upper envelope
    std::vector<int> minima; // knots of the lower envelope
    std::vector<int> knotIdx; // HHT::KnotIdx after the pass: the last search's knots, then zeros
    std::vector<double> upper;
    std::vector<double> lower;
    std::vector<double> h;   // the component less the mean envelope
    double ratio;            // energy of the mean over that of the component; 0 when the latter is 0
    // For components of 3 samples and more (empty below): the maxima as a
    // search for them alone finds them, both envelopes as a walk that adds
    // them to rows draws them, and h + upper + lower added in that order into
    // one row.
    std::vector<int> maximaAlone;
    std::vector<double> drawnUpper;
    std::vector<double> drawnLower;
    std::vector<double> addedToH;
};

// FindExtrema for each kind, SPLINE's five steps for each envelope, then the
// mean subtracted and the energies summed sample by sample.
Pass PlainPass(const std::vector<double>& x, const std::vector<double>& h);

// ScanKnots for the knot lists, and one pass of HHT's sifting (which runs
// the fast pass) for the rest; ScanMaxima, and AddEnvelopes through the
// scanned lists, for the sums of many envelopes.
Pass FastPass(const std::vector<double>& x, const std::vector<double>& h);

// Empty when the two passes agree bit for bit (support::SameBits: any NaN
// matching any NaN, signed zeros apart);
// otherwise what differs first.
std::string Difference(const Pass& fast, const Pass& plain);

} // namespace kernel
