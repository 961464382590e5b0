// The checks every face of the engine makes of its input before any work,
// with messages that name the argument and the first bad index. Private to
// the engine.
#pragma once

#include <emd/Export.h>
#include <emd/Span.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Exported beside the public API: emd::spectral and emd::diagnostics,
// libraries of their own in a shared build, call it.
EMD_EXPORT_BEGIN

namespace emd::detail {

// The shortest text that reads back as v, as Python writes a float:
// "3.0", "0.1", "1e-05", "1e+16", "nan", "-inf".
std::string NumberText(double v);

// Throws std::invalid_argument when y's n samples are more than the knot
// lists can index (2^31 - 1).
void CheckSampleCount(std::size_t n);

// Throws std::invalid_argument unless x holds n finite, strictly increasing
// values.
void CheckAbscissae(Span<const double> x, std::size_t n);

// Throws std::invalid_argument unless every value of `values` is finite,
// naming `name` and the first value that is not.
void CheckFinite(Span<const double> values, const char* name);

// The abscissae a decomposition runs on: x, once checked against y's length,
// or the sample indices 0, 1, ..., n-1 when there is none. `storage` holds
// the indices; the span returned points into x or into storage.
Span<const double> ResolveAbscissae(std::optional<Span<const double>> x, std::size_t n,
                                    std::vector<double>& storage);

} // namespace emd::detail

EMD_EXPORT_END
