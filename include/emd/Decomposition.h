// The result of a decomposition: owned modes and residue, and what the
// sifting knew of each mode.
//
// A result is a plain value: any number of threads may read one at once; one
// that is being changed belongs to one thread at that time.
#pragma once

#include <emd/Export.h>
#include <emd/Span.h>

#include <cstddef>
#include <optional>
#include <vector>

EMD_EXPORT_BEGIN

namespace emd {

// What one mode's sifting knew when it ended.
struct ModeFacts {
    std::size_t passes;    // sifting passes taken, 1 to maxPasses
    double ratio;          // energy ratio of the last pass (0 when the component had no energy)
    std::size_t reversals; // slope reversals of the residue the mode was sifted out of
};

struct Decomposition {
    std::size_t samples = 0;     // N
    std::size_t modeCount = 0;   // rows in modes
    std::vector<double> modes;   // modeCount rows of N values, fastest mode first
    std::vector<double> residue; // N values: the signal less every mode
    // One per mode for a single sifting; empty for an ensemble, whose modes
    // are means over many siftings.
    std::vector<ModeFacts> facts;
    // Slope reversals of the final residue; none for an ensemble.
    std::optional<std::size_t> residueReversals;

    // Row k of modes (k < modeCount).
    Span<const double> Mode(std::size_t k) const { return {modes.data() + k * samples, samples}; }
};

} // namespace emd

EMD_EXPORT_END
