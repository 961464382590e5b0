// Samples into the cells of a Hilbert-Huang spectrum, one time bin at a time.
// Private to the spectral library.
#pragma once

#include "spectral/SpectrumAxes.h"

#include <emd/Hilbert.h>
#include <emd/HilbertSpectrum.h>

#include <cstddef>
#include <vector>

namespace emd::detail {

// Receives the spectrum column by column, in time order: the cells of time
// bin t that any sample landed in, with their sums.
class ColumnSink {
public:
    virtual void TakeColumn(std::size_t timeBin, const std::vector<std::size_t>& frequencyBins,
                            const std::vector<double>& values) = 0;

protected:
    ~ColumnSink() = default;
};

struct Tally {
    std::size_t kept = 0;
    LeftOut leftOut;
};

// For each time bin in order: every sample of that bin in rows[0], then in
// rows[1], ..., adds amplitude^power to the cell of its frequency bin (see
// LeftOut for the samples left out); then the column goes to sink. So a cell
// sums its samples mode after mode, each mode's in sample order.
// Throws emd::Overflow for a spectrum whose `what` (a cell, a frequency
// bin) overflowed, naming power and the largest finite amplitude of the rows.
[[noreturn]] void ThrowSpectrumOverflow(const InstantaneousResult& attributes, const std::vector<std::size_t>& rows,
                                        SpectrumPower power, const char* what);

Tally AccumulateColumns(const InstantaneousResult& attributes, const std::vector<std::size_t>& rows,
                        const FrequencyAxis& frequencies, const TimeAxis& times, SpectrumPower power,
                        ColumnSink& sink);

} // namespace emd::detail
