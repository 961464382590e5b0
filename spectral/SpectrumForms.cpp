// The three forms of a spectrum, filled column by column.
#include "spectral/SpectrumForms.h"

#include <algorithm>

namespace emd::detail {

DenseTable::DenseTable(std::vector<double>& values, std::size_t timeBins)
    : values_(values), timeBins_(timeBins)
{
}

void DenseTable::TakeColumn(std::size_t timeBin, const std::vector<std::size_t>& frequencyBins,
                            const std::vector<double>& values)
{
    for (std::size_t c = 0; c < frequencyBins.size(); ++c)
        values_[frequencyBins[c] * timeBins_ + timeBin] = values[c];
}

CellList::CellList(SpectrumCells& cells, std::size_t most) : cells_(cells)
{
    cells_.frequencyBin.reserve(most);
    cells_.timeBin.reserve(most);
    cells_.value.reserve(most);
}

void CellList::TakeColumn(std::size_t timeBin, const std::vector<std::size_t>& frequencyBins,
                          const std::vector<double>& values)
{
    column_.clear();
    for (std::size_t c = 0; c < frequencyBins.size(); ++c)
        column_.emplace_back(frequencyBins[c], values[c]);
    std::sort(column_.begin(), column_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [bin, value] : column_) {
        cells_.frequencyBin.push_back(bin);
        cells_.timeBin.push_back(timeBin);
        cells_.value.push_back(value);
    }
}

MarginalSum::MarginalSum(std::vector<double>& values) : values_(values) {}

void MarginalSum::TakeColumn(std::size_t, const std::vector<std::size_t>& frequencyBins,
                             const std::vector<double>& values)
{
    for (std::size_t c = 0; c < frequencyBins.size(); ++c)
        values_[frequencyBins[c]] += values[c];
}

WithMarginal::WithMarginal(ColumnSink& form, MarginalSum& marginal) : form_(form), marginal_(marginal) {}

void WithMarginal::TakeColumn(std::size_t timeBin, const std::vector<std::size_t>& frequencyBins,
                              const std::vector<double>& values)
{
    form_.TakeColumn(timeBin, frequencyBins, values);
    marginal_.TakeColumn(timeBin, frequencyBins, values);
}

} // namespace emd::detail
