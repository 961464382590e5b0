// What Memd and its batch share: the checks of a multichannel signal and
// the run itself. Private to the engine.
#pragma once

#include <emd/Multivariate.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace emd::detail {

// Checks the channels (at least one, of one length of at least 3 samples,
// all finite) and x, and returns the abscissae (x, or the sample indices
// kept in storage).
Span<const double> CheckMemdInput(Span<const Span<const double>> channels, std::optional<Span<const double>> x,
                                  std::vector<double>& storage);

// The decomposition of checked channels with checked options, its blocks of
// directions on `threads` threads (at most the blocks are started).
MultivariateDecomposition RunMemd(Span<const Span<const double>> channels, Span<const double> x,
                                  const MemdOptions& options, std::size_t threads, const Progress& progress);

} // namespace emd::detail
