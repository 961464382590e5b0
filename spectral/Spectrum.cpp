// emd::HilbertHuang and emd::MarginalSpectrum: the options checked, the axes
// built, and the one pass over the samples into the form asked for.
#include <emd/HilbertSpectrum.h>

#include "engine/core/Checks.h"
#include "spectral/InputChecks.h"
#include "spectral/SpectrumAxes.h"
#include "spectral/SpectrumColumns.h"
#include "spectral/SpectrumForms.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>

namespace emd {

namespace {

[[noreturn]] void Reject(const std::string& message)
{
    throw std::invalid_argument(message);
}

void CheckPower(SpectrumPower power)
{
    if (Name(power).empty())
        Reject("power must be 1 (amplitude) or 2 (energy), not " + std::to_string(static_cast<int>(power)));
}

// The rows the options choose: each at most once and below modeCount; all
// of them, in order, when none is named.
std::vector<std::size_t> ChosenRows(const std::vector<std::size_t>& chosen, std::size_t modeCount)
{
    if (chosen.empty()) {
        std::vector<std::size_t> all(modeCount);
        std::iota(all.begin(), all.end(), std::size_t{0});
        return all;
    }
    std::vector<char> seen(modeCount, 0);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const std::size_t k = chosen[i];
        if (k >= modeCount)
            Reject("modes[" + std::to_string(i) + "] = " + std::to_string(k) +
                   " is beyond the last mode (there are " + std::to_string(modeCount) + ")");
        if (seen[k])
            Reject("modes must name each mode once, but mode " + std::to_string(k) +
                   " comes twice");
        seen[k] = 1;
    }
    return chosen;
}

void CheckAttributes(const InstantaneousResult& attributes)
{
    const std::size_t values = attributes.samples * attributes.modeCount;
    if (attributes.samples == 0 || attributes.modeCount == 0)
        Reject("attributes must hold at least one mode of at least one sample");
    if (attributes.amplitude.size() != values || attributes.frequency.size() != values)
        Reject("attributes must hold modeCount * samples (" + std::to_string(values) +
               ") amplitudes and frequencies");
}

// What the pass needs, checked before any work: the rows and the time axis.
struct Plan {
    std::vector<std::size_t> rows;
    std::optional<detail::TimeAxis> times;
};

Plan MakePlan(std::size_t modeCount, std::size_t samples, std::optional<Span<const double>> x,
              const SpectrumOptions& options)
{
    CheckPower(options.power);
    Plan plan;
    plan.rows = ChosenRows(options.modes, modeCount);
    const double step = detail::UniformStep(x, samples);
    std::vector<double> indices;
    const Span<const double> abscissae = detail::ResolveAbscissae(x, samples, indices);
    detail::CheckFrequencyBins(options.frequencies);
    plan.times.emplace(options.timeBins, abscissae, step);
    return plan;
}

// The pass over the samples into `sink`. Bins that keep no sample are not a
// fault: a window sliding over quiet data finds them, and gets zeros and the
// counts of what was left out, as numpy.histogram gives.
detail::Tally Accumulate(const InstantaneousResult& attributes, const Plan& plan,
                         const detail::FrequencyAxis& axis, SpectrumPower power, detail::ColumnSink& sink)
{
    return detail::AccumulateColumns(attributes, plan.rows, axis, *plan.times, power, sink);
}

// The frequency axis, with the modes' range of frequencies looked at only
// where a limit is missing.
detail::FrequencyAxis FrequencyAxisFor(const InstantaneousResult& attributes, const Plan& plan,
                                       const FrequencyBins& bins)
{
    const bool limitMissing = bins.edges.empty() && (!bins.low || !bins.high);
    return detail::FrequencyAxis(bins, limitMissing
                                           ? detail::RangeOfFrequencies(attributes, plan.rows)
                                           : detail::FrequencyRange{});
}

// A frequency bin sums every cell of its row: it can overflow where no cell
// does.
void ThrowIfMarginalOverflows(const std::vector<double>& marginal, const InstantaneousResult& attributes,
                              const Plan& plan, SpectrumPower power)
{
    for (const double value : marginal)
        if (std::isinf(value))
            detail::ThrowSpectrumOverflow(attributes, plan.rows, power, "a frequency bin");
}

SpectrumResult Spectrum(const InstantaneousResult& attributes, const Plan& plan,
                        const SpectrumOptions& options)
{
    const detail::FrequencyAxis axis = FrequencyAxisFor(attributes, plan, options.frequencies);
    SpectrumResult result;
    result.frequencyBins = axis.Count();
    result.timeBins = plan.times->Count();
    result.frequencyEdges = axis.Edges();
    result.timeEdges = plan.times->Edges();
    result.marginal.assign(result.frequencyBins, 0.0);
    detail::MarginalSum marginal(result.marginal);
    detail::Tally tally;
    if (options.sparse) {
        // No more cells than samples, nor than the table has.
        const std::size_t most = std::min(plan.rows.size() * attributes.samples,
                                          result.frequencyBins * result.timeBins);
        detail::CellList sink(result.cells, most);
        detail::WithMarginal both(sink, marginal);
        tally = Accumulate(attributes, plan, axis, options.power, both);
    } else {
        result.values.assign(result.frequencyBins * result.timeBins, 0.0);
        detail::DenseTable sink(result.values, result.timeBins);
        detail::WithMarginal both(sink, marginal);
        tally = Accumulate(attributes, plan, axis, options.power, both);
    }
    ThrowIfMarginalOverflows(result.marginal, attributes, plan, options.power);
    result.kept = tally.kept;
    result.leftOut = tally.leftOut;
    return result;
}

MarginalResult Marginal(const InstantaneousResult& attributes, const Plan& plan,
                        const SpectrumOptions& options)
{
    const detail::FrequencyAxis axis = FrequencyAxisFor(attributes, plan, options.frequencies);
    MarginalResult result;
    result.values.assign(axis.Count(), 0.0);
    result.frequencyEdges = axis.Edges();
    detail::MarginalSum sink(result.values);
    const detail::Tally tally = Accumulate(attributes, plan, axis, options.power, sink);
    ThrowIfMarginalOverflows(result.values, attributes, plan, options.power);
    result.kept = tally.kept;
    result.leftOut = tally.leftOut;
    return result;
}

// The chosen modes' attributes, the plan checked first; the plan's rows are
// then those of the attributes, which hold the chosen modes only.
std::pair<InstantaneousResult, Plan> AttributesOfModes(Span<const double> modes,
                                                       std::size_t samples,
                                                       std::optional<Span<const double>> x,
                                                       const SpectrumOptions& options)
{
    const std::size_t modeCount = detail::CheckModes(modes, samples);
    Plan plan = MakePlan(modeCount, samples, x, options);
    std::vector<double> chosen;
    if (!options.modes.empty()) {
        chosen.reserve(plan.rows.size() * samples);
        for (const std::size_t k : plan.rows)
            chosen.insert(chosen.end(), modes.begin() + k * samples,
                          modes.begin() + (k + 1) * samples);
        modes = chosen;
        std::iota(plan.rows.begin(), plan.rows.end(), std::size_t{0});
    }
    InstantaneousResult attributes = Instantaneous(modes, samples, x, options.instantaneous);
    return {std::move(attributes), std::move(plan)};
}

Plan PlanForAttributes(const InstantaneousResult& attributes,
                       std::optional<Span<const double>> x, const SpectrumOptions& options)
{
    CheckAttributes(attributes);
    return MakePlan(attributes.modeCount, attributes.samples, x, options);
}

} // namespace

SpectrumResult HilbertHuang(const InstantaneousResult& attributes,
                            std::optional<Span<const double>> x, const SpectrumOptions& options)
{
    return Spectrum(attributes, PlanForAttributes(attributes, x, options), options);
}

SpectrumResult HilbertHuang(Span<const double> modes, std::size_t samples,
                            std::optional<Span<const double>> x, const SpectrumOptions& options)
{
    const auto [attributes, plan] = AttributesOfModes(modes, samples, x, options);
    return Spectrum(attributes, plan, options);
}

SpectrumResult HilbertHuang(const Decomposition& decomposition,
                            std::optional<Span<const double>> x, const SpectrumOptions& options)
{
    return HilbertHuang(decomposition.modes, decomposition.samples, x, options);
}

MarginalResult MarginalSpectrum(const InstantaneousResult& attributes,
                                std::optional<Span<const double>> x,
                                const SpectrumOptions& options)
{
    return Marginal(attributes, PlanForAttributes(attributes, x, options), options);
}

MarginalResult MarginalSpectrum(Span<const double> modes, std::size_t samples,
                                std::optional<Span<const double>> x,
                                const SpectrumOptions& options)
{
    const auto [attributes, plan] = AttributesOfModes(modes, samples, x, options);
    return Marginal(attributes, plan, options);
}

MarginalResult MarginalSpectrum(const Decomposition& decomposition,
                                std::optional<Span<const double>> x,
                                const SpectrumOptions& options)
{
    return MarginalSpectrum(decomposition.modes, decomposition.samples, x, options);
}

} // namespace emd
