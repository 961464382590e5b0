// What MaskSift, IteratedMaskSift and their batches share: the checks of a
// signal and the run itself. Private to the engine.
#pragma once

#include <emd/Masked.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace emd::detail {

// When iterated masking keeps a mode (emd/Masked.h); one sifting and no
// tolerance for plain masking.
struct MaskIteration {
    double tolerance;
    std::size_t maxIterations;
};

// Checks y (at least 3 samples, all finite) and x, and returns the abscissae
// (x, or the sample indices kept in storage).
Span<const double> CheckMaskInput(Span<const double> y, std::optional<Span<const double>> x,
                                  std::vector<double>& storage);

// The masked decomposition of y at x with checked options, its phases on
// `threads` threads (at most the phases are started).
MaskedDecomposition RunMaskSift(Span<const double> y, Span<const double> x, const MaskOptions& options,
                                const MaskIteration& iteration, std::size_t threads, const Progress& progress);

} // namespace emd::detail
