// What EEMD and CEEMDAN share: the checked options, the noise scale, and a
// member's sifting on HHT.
#pragma once

#include "engine/Ensemble.h"

#include <cstdint>
#include <vector>

class HHT;

namespace emd::detail {

// The options of one run, checked and resolved.
struct EnsemblePlan {
    int samples;
    int members;
    double noise;
    int modes;        // K, resolved from 0
    std::uint64_t seed;
    int threads;      // resolved from 0, and at most members
    int slots;        // member results that may wait to be folded
    int minExtrema;
    double threshold;
    // The run's own abscissae. HHT takes them as double* and only reads them,
    // which is why the helpers that make one take the plan by plain reference.
    std::vector<double> x;
    const double* y;
};

// Throws std::invalid_argument naming the first option at fault.
EnsemblePlan PlanEnsemble(int n, const double* x, const double* y, const EnsembleOptions& options);

// Population standard deviation of v[0..n-1], n >= 1: mean, then the root of
// the mean squared deviation, each sum in sample order.
double StandardDeviation(const double* v, int n);

// Sifts up to count modes out of hht.Y as HHT::Decompose does: Residue starts
// as a copy of Y and loses each mode as it is taken, and no mode is taken once
// Residue has at most MinExtrema reversals. So the first count modes and the
// residue are those of Decompose whenever it would take count or fewer.
void SiftModes(HHT& hht, int count);

// What the progress callback says to done of total: go on (true) or cancel.
// Go on when there is no callback.
bool ReportProgress(const EnsembleProgress& progress, int done, int total);

// Adds v[0..n-1] into sum, or copies it when first: a first member copied
// rather than added to zeros keeps its signed zeros, so that a one-member
// ensemble is its member bit for bit.
void Accumulate(double* sum, const double* v, int n, bool first);

} // namespace emd::detail
