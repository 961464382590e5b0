// emd::Diagnose: a row of facts per mode.
#include <emd/Diagnostics.h>

#include "diagnostics/InputChecks.h"
#include "diagnostics/ModeCounts.h"
#include "diagnostics/PowerOfTwoSums.h"
#include "engine/core/Checks.h"
#include "engine/parallel/SharedWork.h"

#include <emd/Envelopes.h>
#include <emd/OptionTable.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace emd {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The modes and the residue added back, from the residue and the slowest
// mode up to the fastest, as the subtraction that made the residue is undone.
std::vector<double> Signal(Span<const double> modes, std::size_t samples, std::size_t modeCount,
                           Span<const double> residue)
{
    std::vector<double> signal(residue.begin(), residue.end());
    for (std::size_t k = modeCount; k-- > 0;) {
        const double* mode = modes.data() + k * samples;
        for (std::size_t i = 0; i < samples; ++i)
            signal[i] = mode[i] + signal[i];
    }
    return signal;
}

// sum m^2 / sum v^2 for the mean m of v's envelopes, both at v's own scale.
double MeanEnvelopeRatio(Span<const double> v, Span<const double> x, const SiftOptions& rules)
{
    const double scale = detail::PowerOfTwoScale(v);
    const double energy = detail::ScaledSquareSum(v.data(), v.size(), scale);
    if (energy == 0.0)
        return 0.0;
    const Envelopes e = SiftingEnvelopes(v, x, rules);
    double meanEnergy = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double m = (e.upper[i] * scale + e.lower[i] * scale) * 0.5;
        meanEnergy += m * m;
    }
    return meanEnergy / energy;
}

// sum a f / sum a over the samples whose f is finite; 0 where the amplitudes
// add up to 0. The amplitudes are taken at their own power-of-two scale, so
// that their sum cannot overflow.
double WeightedFrequency(Span<const double> amplitude, Span<const double> frequency)
{
    const double scale = detail::PowerOfTwoScale(amplitude);
    double weights = 0.0;
    double weighted = 0.0;
    for (std::size_t i = 0; i < amplitude.size(); ++i) {
        if (!std::isfinite(frequency[i]))
            continue;
        const double a = amplitude[i] * scale;
        weights += a;
        weighted += a * frequency[i];
    }
    return weights > 0.0 ? weighted / weights : 0.0;
}

// The amplitude-weighted mean instantaneous frequency of every finite mode
// (0 for the others), from one call of Instantaneous over them.
std::vector<double> InstantaneousFrequencies(Span<const double> modes, std::size_t samples,
                                             std::size_t modeCount, const std::vector<bool>& finite,
                                             std::optional<Span<const double>> x,
                                             const DiagnosticsOptions& options)
{
    std::vector<double> means(modeCount, 0.0);
    std::vector<std::size_t> taken;
    for (std::size_t k = 0; k < modeCount; ++k)
        if (finite[k])
            taken.push_back(k);
    if (taken.empty())
        return means;
    // A copy only when some mode has to be left out.
    std::vector<double> kept;
    Span<const double> rows = modes;
    if (taken.size() != modeCount) {
        kept.reserve(taken.size() * samples);
        for (const std::size_t k : taken)
            kept.insert(kept.end(), modes.data() + k * samples, modes.data() + (k + 1) * samples);
        rows = kept;
    }
    const InstantaneousResult attributes =
        Instantaneous(rows, samples, x, InstantaneousOptions{options.method, options.threads});
    for (std::size_t row = 0; row < taken.size(); ++row)
        means[taken[row]] = WeightedFrequency(attributes.Amplitude(row), attributes.Frequency(row));
    return means;
}

// What every row is measured against.
struct Context {
    Span<const double> x;
    bool signalFinite;
    double signalLargest;
    double signalEnergy;
    double scale; // of the modes and the signal together
    const DiagnosticsOptions& options;
};

// The row of one finite mode, but for its instantaneous frequency and facts.
ModeDiagnostics Row(Span<const double> mode, const Context& c)
{
    ModeDiagnostics row;
    const detail::ExtremumCounts extrema = detail::CountExtrema(c.x, mode, c.options.envelopes);
    const detail::ZeroCrossings crossings = detail::FindZeroCrossings(c.x, mode);
    row.maxima = extrema.maxima;
    row.minima = extrema.minima;
    row.zeroCrossings = crossings.count;
    row.zeroCrossingFrequency = detail::ZeroCrossingFrequency(crossings, c.x);
    if (c.signalFinite) {
        const double energy = detail::ScaledSquareSum(mode.data(), mode.size(), c.scale);
        row.energyShare = c.signalEnergy > 0.0 ? energy / c.signalEnergy : 0.0;
        row.largerThanSignal = detail::LargestMagnitude(mode) > c.signalLargest;
    } else {
        row.energyShare = kNaN;
    }
    if (c.options.meanEnvelope)
        row.meanEnvelopeRatio = MeanEnvelopeRatio(mode, c.x, c.options.envelopes);
    const auto extremaCount = static_cast<long long>(row.Extrema());
    const auto crossingCount = static_cast<long long>(row.zeroCrossings);
    row.notImf = std::llabs(extremaCount - crossingCount) > 1 ||
                 row.meanEnvelopeRatio > c.options.meanEnvelopeLimit;
    return row;
}

ModeDiagnostics NotFiniteRow()
{
    ModeDiagnostics row;
    row.notFinite = true;
    row.zeroCrossingFrequency = row.instantaneousFrequency = kNaN;
    row.energyShare = row.meanEnvelopeRatio = kNaN;
    return row;
}

} // namespace

std::vector<ModeDiagnostics> Diagnose(Span<const double> modes, std::size_t samples,
                                      Span<const double> residue, std::optional<Span<const double>> x,
                                      const DiagnosticsOptions& options)
{
    const std::size_t modeCount = detail::CheckRows(modes, samples, "modes");
    if (residue.size() != samples)
        throw std::invalid_argument("residue must have one value per sample (" + std::to_string(samples) +
                                    "), not " + std::to_string(residue.size()));
    std::vector<double> indices;
    const Span<const double> abscissae = detail::Abscissae(x, samples, indices);
    if (!(options.meanEnvelopeLimit >= 0.0))
        throw std::invalid_argument("meanEnvelopeLimit must be 0 or more, got " +
                                    detail::NumberText(options.meanEnvelopeLimit));
    CheckSiftOptions(options.envelopes);
    if (modeCount == 0)
        return {};

    const std::vector<double> signal = Signal(modes, samples, modeCount, residue);
    const double signalLargest = detail::LargestMagnitude(signal);
    // One scale for the modes and the signal, so that the shares are ratios
    // of sums taken alike.
    const double scale = detail::ScaleFor(std::max(detail::LargestMagnitude(modes), signalLargest));
    const Context context{abscissae, detail::AllFinite(signal), signalLargest,
                          detail::ScaledSquareSum(signal.data(), samples, scale), scale, options};

    std::vector<bool> finite(modeCount);
    for (std::size_t k = 0; k < modeCount; ++k)
        finite[k] = detail::AllFinite({modes.data() + k * samples, samples});
    std::vector<double> instantaneous(modeCount, 0.0);
    if (options.instantaneousFrequency)
        instantaneous = InstantaneousFrequencies(modes, samples, modeCount, finite, x, options);

    // Whichever thread takes a mode computes its row from the same values in
    // the same order, so the thread count changes no bit.
    std::vector<ModeDiagnostics> rows(modeCount);
    std::atomic<std::size_t> next{0};
    const auto work = [&](int) {
        for (std::size_t k = next++; k < modeCount; k = next++) {
            rows[k] = finite[k] ? Row({modes.data() + k * samples, samples}, context) : NotFiniteRow();
            if (finite[k])
                rows[k].instantaneousFrequency = instantaneous[k];
        }
    };
    if (options.threads == std::size_t{0})
        throw InvalidOption("threads", "at least 1", "0");
    detail::RunShared(detail::SharedThreadCount(options.threads, modeCount, modes.size()), work);
    return rows;
}

std::vector<ModeDiagnostics> Diagnose(const Decomposition& decomposition, std::optional<Span<const double>> x,
                                      const DiagnosticsOptions& options)
{
    if (decomposition.modes.size() != decomposition.modeCount * decomposition.samples)
        throw std::invalid_argument("decomposition.modes must hold modeCount rows of samples values");
    std::vector<ModeDiagnostics> rows =
        Diagnose(decomposition.modes, decomposition.samples, decomposition.residue, x, options);
    for (std::size_t k = 0; k < rows.size() && k < decomposition.facts.size(); ++k) {
        rows[k].passes = decomposition.facts[k].passes;
        rows[k].ratio = decomposition.facts[k].ratio;
    }
    return rows;
}

} // namespace emd
