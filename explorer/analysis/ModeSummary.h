// The numbers the table of modes shows for each mode and the residue: the
// library's diagnostics (emd::Diagnose), computed once per run, off the GUI
// thread. SummarizeRow is the one place that says which of them a row shows.
#pragma once

#include "explorer/analysis/RunSettings.h"

#include <emd/Decomposition.h>
#include <emd/Diagnostics.h>
#include <emd/Span.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace explorer {

// What emd::Diagnose says of a run's decomposition.
struct RunDiagnostics {
    // emd::Diagnose(decomposition, x, DiagnosticsOptionsOf(settings)): a row
    // per mode. Where the instantaneous frequency cannot be had (times that
    // are not uniform), the same call without it.
    std::vector<emd::ModeDiagnostics> modes;
    // The residue's row: emd::Diagnose of the modes and the residue taken as
    // its last component, with nothing left over (the same signal, to the
    // bit), without the mean envelope and the instantaneous frequency, which
    // say nothing of a trend.
    emd::ModeDiagnostics residue;
    // Why the modes have no instantaneous frequency; empty where they have.
    std::string noInstantaneousFrequency;
    double meanEnvelopeLimit = emd::kDefaultMeanEnvelopeLimit;
};

// The diagnostics of a run: the run's envelope rules (its sifting, or its
// members'), the default limits, its threads.
emd::DiagnosticsOptions DiagnosticsOptionsOf(const RunSettings& settings);

// Diagnoses a decomposition of a signal at abscissae x made with settings.
// Takes about as long as sifting the modes did, and cannot be stopped part
// way. Throws what emd::Diagnose throws.
RunDiagnostics DiagnoseRun(const emd::Decomposition& decomposition, emd::Span<const double> x,
                           const RunSettings& settings);

struct ModeSummary {
    // What the sifting knew of the mode; none for the residue and for the
    // ensembles, whose modes are means over many siftings.
    std::optional<std::size_t> passes;
    std::optional<double> lastRatio;
    std::size_t maxima = 0;
    std::size_t minima = 0;
    std::size_t zeroCrossings = 0;
    // Cycles per unit of x.
    double zeroCrossingFrequency = 0.0;
    // None for the residue and where the times are not uniform.
    std::optional<double> instantaneousFrequency;
    double energyShare = 0.0; // of the signal's
    // For a mode: the share of its energy in the mean of its envelopes
    // (against the limit), which makes it not an IMF; none for the residue.
    std::optional<double> meanEnvelopeRatio;
    bool notFinite = false;
    bool largerThanSignal = false;
    bool notImf = false; // never for the residue, which is no IMF by design

    std::size_t Extrema() const { return maxima + minima; }
};

// Row `row`: modes 0 .. diagnostics.modes.size() - 1, then the residue.
ModeSummary SummarizeRow(const RunDiagnostics& diagnostics, std::size_t row);

// The values of row `row` of a decomposition (a mode, or the residue at
// modeCount).
emd::Span<const double> RowValues(const emd::Decomposition& decomposition, std::size_t row);

} // namespace explorer
