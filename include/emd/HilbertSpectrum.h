// The Hilbert-Huang spectrum of a set of modes, and its marginal spectrum,
// for C++ programs. Link emd::spectral.
//
// Any number of threads may call these functions at once: they keep nothing
// between calls and only read their arguments; the Fourier plans they
// share are guarded (emd/Hilbert.h).
#pragma once

#include <emd/Decomposition.h>
#include <emd/Export.h>
#include <emd/Hilbert.h>
#include <emd/Span.h>

#include <cstddef>
#include <optional>
#include <vector>

EMD_EXPORT_BEGIN

namespace emd {

inline constexpr std::size_t kDefaultFrequencyBins = 100;

// The frequency axis: `count` bins between `low` and `high`, of equal width
// (linear) or equal ratio (logarithmic), or the given edges.
//
// Without low, it is 0 for linear bins and the least positive frequency of
// the modes for logarithmic ones; without high, the greatest frequency of the
// modes (frequencies that are not finite left out).
// Without count, kDefaultFrequencyBins. Edges, when given, are used as they
// are: at least 2, finite, strictly increasing, with no limit, count or
// logarithmic besides.
struct FrequencyBins {
    std::optional<double> low;
    std::optional<double> high;
    std::optional<std::size_t> count; // at least 1
    bool logarithmic = false;         // low must then be above 0
    std::vector<double> edges;
};

// The time axis: one bin per sample (no count, no edges: bin i is centred on
// x[i], its edges halfway to the neighbours and half a step beyond the ends),
// `count` bins of equal width from x[0] to x[N-1], or the given edges (at
// least 2, finite, strictly increasing; not together with a count).
struct TimeBins {
    std::optional<std::size_t> count; // at least 1
    std::vector<double> edges;
};

// What each sample adds to its cell: its amplitude, or the amplitude
// squared, its energy. The values are the exponents, as Python's power=
// takes them.
enum class SpectrumPower { Amplitude = 1, Energy = 2 };

template <>
struct Names<SpectrumPower> {
    static constexpr std::string_view type = "SpectrumPower";
    static constexpr ChoiceName<SpectrumPower> list[] = {{SpectrumPower::Amplitude, "amplitude"},
                                                         {SpectrumPower::Energy, "energy"}};
};

struct SpectrumOptions {
    FrequencyBins frequencies;
    TimeBins timeBins;
    SpectrumPower power = SpectrumPower::Energy;
    // Leave the dense table empty and list the cells that samples landed in.
    bool sparse = false;
    // The modes to take, by row number; empty: all of them, in order.
    std::vector<std::size_t> modes;
    // How the modes' attributes are computed, where the spectrum starts from
    // the modes themselves.
    InstantaneousOptions instantaneous;
};

// The samples left out of a spectrum, each counted once, under the first
// reason that applies: a frequency or amplitude that is not finite, a
// negative frequency, a frequency outside the bins, an abscissa outside the
// time bins.
struct LeftOut {
    std::size_t notFinite = 0;
    std::size_t negative = 0;
    std::size_t outsideFrequencies = 0;
    std::size_t outsideTime = 0;

    std::size_t Total() const { return notFinite + negative + outsideFrequencies + outsideTime; }
};

// The cells of a sparse spectrum that any sample landed in (a cell can hold 0,
// from samples of amplitude 0), ordered by time bin and, within one, by
// frequency bin.
struct SpectrumCells {
    std::vector<std::size_t> frequencyBin;
    std::vector<std::size_t> timeBin;
    std::vector<double> value;
};

// Bins are half-open, [edge j, edge j+1), except the last, which holds its
// upper edge too.
struct SpectrumResult {
    std::size_t frequencyBins = 0;
    std::size_t timeBins = 0;
    std::vector<double> frequencyEdges; // frequencyBins + 1
    std::vector<double> timeEdges;      // timeBins + 1
    // Dense: frequencyBins rows of timeBins cells (frequency up the rows, time
    // along them); empty when sparse.
    std::vector<double> values;
    SpectrumCells cells; // sparse only
    // The marginal spectrum of the same samples, one value per frequency
    // bin, summed in the same pass: MarginalSpectrum with these options gives
    // the same bits.
    std::vector<double> marginal;
    std::size_t kept = 0;
    LeftOut leftOut;
};

struct MarginalResult {
    std::vector<double> values;         // one per frequency bin
    std::vector<double> frequencyEdges; // one more
    std::size_t kept = 0;
    LeftOut leftOut;
};

// The Hilbert-Huang spectrum: every sample i of every chosen mode k adds
// amplitude[k][i]^power to the cell of (the time bin of x[i], the frequency
// bin of frequency[k][i]), unless it is left out (see LeftOut). A cell's value
// is the sum of what its samples add, taken mode after mode in the order
// chosen and, within a mode, in sample order; sparse and dense give the same
// bits.
//
// From instantaneous attributes already computed, or from the modes (see
// Instantaneous for `modes`, `samples` and x, which must be the modes' own).
// Throws std::invalid_argument naming the argument, before any work: the
// errors of Instantaneous; attributes whose vectors do not hold modeCount
// rows of samples values; a mode chosen twice or beyond the last; power
// neither Amplitude nor Energy; frequency limits not finite, not increasing,
// or low not above 0 for logarithmic bins; a count of 0; edges too few, not finite or not strictly
// increasing; edges given together with limits, a count or logarithmic;
// once the attributes are known, no frequency of the modes to take a default
// limit from. Bins that keep no sample are no error: the spectrum is then
// zeros, kept 0, and leftOut says where every sample went. Throws
// Overflow (emd/Errors.h), naming power and the largest amplitude, where a
// cell or a frequency bin of the marginal sums beyond the doubles (and, from
// the modes, where Instantaneous does). Reads its input only and writes
// nothing the caller owns.
//
// Dense tables hold frequencyBins * timeBins values: with one time bin per
// sample, that is 8 * N * frequencyBins bytes (800 MB for a million samples
// and 100 bins); take fewer time bins or the sparse form for long records.
SpectrumResult HilbertHuang(const InstantaneousResult& attributes,
                            std::optional<Span<const double>> x = std::nullopt,
                            const SpectrumOptions& options = {});
SpectrumResult HilbertHuang(Span<const double> modes, std::size_t samples,
                            std::optional<Span<const double>> x = std::nullopt,
                            const SpectrumOptions& options = {});
SpectrumResult HilbertHuang(const Decomposition& decomposition,
                            std::optional<Span<const double>> x = std::nullopt,
                            const SpectrumOptions& options = {});

// The marginal spectrum: the spectrum summed over time, each frequency bin's
// cells added in time order (`sparse` plays no part). It needs no table of
// the whole spectrum. HilbertHuang gives it too, from the same pass, for
// callers that want both.
MarginalResult MarginalSpectrum(const InstantaneousResult& attributes,
                                std::optional<Span<const double>> x = std::nullopt,
                                const SpectrumOptions& options = {});
MarginalResult MarginalSpectrum(Span<const double> modes, std::size_t samples,
                                std::optional<Span<const double>> x = std::nullopt,
                                const SpectrumOptions& options = {});
MarginalResult MarginalSpectrum(const Decomposition& decomposition,
                                std::optional<Span<const double>> x = std::nullopt,
                                const SpectrumOptions& options = {});

} // namespace emd

EMD_EXPORT_END
