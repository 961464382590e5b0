// What the pass over the samples fills, column by column: a dense table, a
// list of cells, or the marginal spectrum. Private to the spectral library.
#pragma once

#include "spectral/SpectrumColumns.h"

#include <emd/HilbertSpectrum.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace emd::detail {

// Frequency bins along the rows, time bins across: cell (f, t) at
// values[f * timeBins + t]. values is sized, and zero, beforehand.
class DenseTable final : public ColumnSink {
public:
    DenseTable(std::vector<double>& values, std::size_t timeBins);
    void TakeColumn(std::size_t timeBin, const std::vector<std::size_t>& frequencyBins,
                    const std::vector<double>& values) override;

private:
    std::vector<double>& values_;
    std::size_t timeBins_;
};

// The cells in time order and, within a column, in frequency order.
class CellList final : public ColumnSink {
public:
    // Room for `most` cells is reserved: a list that grew by doubling would
    // copy itself, and write memory that is new to the process, over again.
    CellList(SpectrumCells& cells, std::size_t most);
    void TakeColumn(std::size_t timeBin, const std::vector<std::size_t>& frequencyBins,
                    const std::vector<double>& values) override;

private:
    SpectrumCells& cells_;
    std::vector<std::pair<std::size_t, double>> column_;
};

// Each column added to the frequency bins' sums, so that a bin sums its
// cells in time order. values is sized, and zero, beforehand.
class MarginalSum final : public ColumnSink {
public:
    explicit MarginalSum(std::vector<double>& values);
    void TakeColumn(std::size_t timeBin, const std::vector<std::size_t>& frequencyBins,
                    const std::vector<double>& values) override;

private:
    std::vector<double>& values_;
};

// Hands each column to a form of the spectrum and to the marginal sum, so
// that one pass over the samples fills both.
class WithMarginal final : public ColumnSink {
public:
    WithMarginal(ColumnSink& form, MarginalSum& marginal);
    void TakeColumn(std::size_t timeBin, const std::vector<std::size_t>& frequencyBins,
                    const std::vector<double>& values) override;

private:
    ColumnSink& form_;
    MarginalSum& marginal_;
};

} // namespace emd::detail
