// The table's numbers are emd::Diagnose's: the Explorer adds none of its own.
#include "explorer/analysis/ModeSummary.h"

#include <stdexcept>

namespace explorer {

emd::DiagnosticsOptions DiagnosticsOptionsOf(const RunSettings& settings)
{
    emd::DiagnosticsOptions options;
    options.envelopes = settings.sifting;
    options.threads = settings.threads;
    return options;
}

RunDiagnostics DiagnoseRun(const emd::Decomposition& decomposition, emd::Span<const double> x,
                           const RunSettings& settings)
{
    RunDiagnostics diagnostics;
    emd::DiagnosticsOptions options = DiagnosticsOptionsOf(settings);
    diagnostics.meanEnvelopeLimit = options.meanEnvelopeLimit;
    // Diagnose checks everything before it starts: a call refused for the
    // instantaneous frequency alone (times not uniform) has cost nothing.
    try {
        diagnostics.modes = emd::Diagnose(decomposition, x, options);
    } catch (const std::invalid_argument& refused) {
        options.instantaneousFrequency = false;
        diagnostics.modes = emd::Diagnose(decomposition, x, options);
        diagnostics.noInstantaneousFrequency = refused.what();
    }

    std::vector<double> components(decomposition.modes);
    components.insert(components.end(), decomposition.residue.begin(), decomposition.residue.end());
    const std::vector<double> nothing(decomposition.samples, 0.0);
    options.meanEnvelope = false;
    options.instantaneousFrequency = false;
    diagnostics.residue = emd::Diagnose(components, decomposition.samples, nothing, x, options).back();
    return diagnostics;
}

ModeSummary SummarizeRow(const RunDiagnostics& diagnostics, std::size_t row)
{
    const bool residue = row == diagnostics.modes.size();
    const emd::ModeDiagnostics& d = residue ? diagnostics.residue : diagnostics.modes.at(row);
    ModeSummary summary;
    summary.passes = d.passes;
    summary.lastRatio = d.ratio;
    summary.maxima = d.maxima;
    summary.minima = d.minima;
    summary.zeroCrossings = d.zeroCrossings;
    summary.zeroCrossingFrequency = d.zeroCrossingFrequency;
    if (!residue && diagnostics.noInstantaneousFrequency.empty())
        summary.instantaneousFrequency = d.instantaneousFrequency;
    summary.energyShare = d.energyShare;
    if (!residue)
        summary.meanEnvelopeRatio = d.meanEnvelopeRatio;
    summary.notFinite = d.notFinite;
    summary.largerThanSignal = d.largerThanSignal;
    summary.notImf = !residue && d.notImf;
    return summary;
}

emd::Span<const double> RowValues(const emd::Decomposition& decomposition, std::size_t row)
{
    return row < decomposition.modeCount ? decomposition.Mode(row) : emd::Span<const double>(decomposition.residue);
}

} // namespace explorer
