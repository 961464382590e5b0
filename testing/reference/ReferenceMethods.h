// Masked sifting and multivariate EMD as their headers define them
// (include/emd/Masked.h, include/emd/Multivariate.h), written step by step
// over the plain decomposition of ReferenceEmd.h: every mask, projection,
// envelope and sum in its own loop, in the order the headers give. The
// engine sifts phases and blocks of directions on many threads, walks two
// channels' envelopes at once and reuses its workspaces; it must still give
// these bits. Their sines and cosines are the engine's own, whose accuracy
// the engine's tests pin (as the ensembles' noise is).
#pragma once

#include "testing/reference/ReferenceEmd.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reference {

// The half-wave estimates of one mode: zero-crossing frequency, mean
// frequency and mean amplitude (0 where there is none).
double CrossingFrequency(const std::vector<double>& v, const std::vector<double>& x);
double WeightedFrequency(const std::vector<double>& v, const std::vector<double>& x);
double WeightedAmplitude(const std::vector<double>& v, const std::vector<double>& x);

struct MaskSettings {
    std::vector<double> frequencies; // one per masked mode
    std::vector<double> amplitudes;  // in the signal's units, one per masked mode
    std::size_t phases = 2;
    Rules sifting;                   // with relativeFlatStep for the relative flat step
    // Iterating: at most this many siftings per mode, the re-estimated
    // frequency times frequencyFactor, and amplitudes re-estimated as
    // amplitudeFactors[k] times the mode's mean amplitude where
    // amplitudeFromMode.
    std::size_t maxIterations = 1;
    double tolerance = 0.0;
    double frequencyFactor = 1.0;
    bool amplitudeFromMode = false;
    std::vector<double> amplitudeFactors;
};

struct MaskedResult {
    std::vector<std::vector<double>> modes;
    std::vector<double> residue;
    std::vector<double> frequencies; // each masked mode's final mask
    std::vector<std::size_t> iterations;
};

MaskedResult MaskSift(const std::vector<double>& x, const std::vector<double>& y, const MaskSettings& settings);

struct MultivariateSettings {
    std::size_t directions = 64;
    Rules sifting; // ends Pinned or Mirror
    std::size_t noiseChannels = 0;
    double noise = 0.2;
    std::uint64_t seed = 0;
};

struct MultivariateResult {
    std::vector<std::vector<std::vector<double>>> modes; // [mode][channel]
    std::vector<std::vector<double>> residue;            // [channel]
    std::vector<int> passes;                             // per mode
};

MultivariateResult Memd(const std::vector<double>& x, const std::vector<std::vector<double>>& channels,
                        const MultivariateSettings& settings);

} // namespace reference
