// The one pass over the samples behind every form of the spectrum.
#include "spectral/SpectrumColumns.h"

#include "engine/core/Checks.h"

#include <emd/Errors.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace emd::detail {

namespace {

// Where a sample goes: the frequency bin, or why it is left out.
class SampleSorter {
public:
    SampleSorter(const FrequencyAxis& frequencies, Tally& tally)
        : frequencies_(frequencies), outside_(frequencies.Count()), tally_(tally)
    {
    }

    // The frequency bin of the sample, or Count() once it is counted as left
    // out for the first reason that applies (outsideTime: it is outside every
    // time bin).
    std::size_t Bin(double amplitude, double frequency, bool outsideTime)
    {
        LeftOut& out = tally_.leftOut;
        if (!std::isfinite(frequency) || !std::isfinite(amplitude)) {
            ++out.notFinite;
            return outside_;
        }
        if (frequency < 0.0) {
            ++out.negative;
            return outside_;
        }
        const std::size_t bin = frequencies_.Locate(frequency);
        if (bin == outside_) {
            ++out.outsideFrequencies;
            return outside_;
        }
        if (outsideTime) {
            ++out.outsideTime;
            return outside_;
        }
        ++tally_.kept;
        return bin;
    }

private:
    const FrequencyAxis& frequencies_;
    std::size_t outside_;
    Tally& tally_;
};

} // namespace

Tally AccumulateColumns(const InstantaneousResult& attributes, const std::vector<std::size_t>& rows,
                        const FrequencyAxis& frequencies, const TimeAxis& times, SpectrumPower power,
                        ColumnSink& sink)
{
    Tally tally;
    SampleSorter sorter(frequencies, tally);
    const std::size_t outside = frequencies.Count();
    const std::size_t n = attributes.samples;

    // The samples outside every time bin are only counted.
    for (const std::size_t k : rows) {
        const Span<const double> a = attributes.Amplitude(k);
        const Span<const double> f = attributes.Frequency(k);
        for (std::size_t i = 0; i < times.First(0); ++i)
            sorter.Bin(a[i], f[i], true);
        for (std::size_t i = times.First(times.Count()); i < n; ++i)
            sorter.Bin(a[i], f[i], true);
    }

    // One column's sums, and which of them any sample reached: the sums are
    // zeroed again after each column, at the cells it touched only.
    std::vector<double> sums(outside, 0.0);
    std::vector<char> touched(outside, 0);
    std::vector<std::size_t> columnBins;
    std::vector<double> columnValues;
    for (std::size_t t = 0; t < times.Count(); ++t) {
        columnBins.clear();
        for (const std::size_t k : rows) {
            const Span<const double> a = attributes.Amplitude(k);
            const Span<const double> f = attributes.Frequency(k);
            for (std::size_t i = times.First(t); i < times.First(t + 1); ++i) {
                const std::size_t bin = sorter.Bin(a[i], f[i], false);
                if (bin == outside)
                    continue;
                if (!touched[bin]) {
                    touched[bin] = 1;
                    columnBins.push_back(bin);
                }
                sums[bin] += power == SpectrumPower::Amplitude ? a[i] : a[i] * a[i];
            }
        }
        columnValues.clear();
        for (const std::size_t bin : columnBins) {
            if (std::isinf(sums[bin]))
                ThrowSpectrumOverflow(attributes, rows, power, "a cell");
            columnValues.push_back(sums[bin]);
            sums[bin] = 0.0;
            touched[bin] = 0;
        }
        if (!columnBins.empty())
            sink.TakeColumn(t, columnBins, columnValues);
    }
    return tally;
}

void ThrowSpectrumOverflow(const InstantaneousResult& attributes, const std::vector<std::size_t>& rows, SpectrumPower power,
                           const char* what)
{
    double largest = 0.0;
    for (const std::size_t k : rows)
        for (const double a : attributes.Amplitude(k))
            if (std::isfinite(a))
                largest = std::max(largest, std::fabs(a));
    std::string message = std::string("the spectrum does not fit in a double (beyond about 1.8e308): ") + what +
                          " sums what its samples add, amplitude";
    message += power == SpectrumPower::Amplitude ? "" : " squared (power=2)";
    message += ", and the amplitudes reach " + NumberText(largest);
    if (power != SpectrumPower::Amplitude)
        message += "; take power=1, or the modes at another scale";
    throw Overflow(message);
}

} // namespace emd::detail
