// What one run of the Explorer gives: the decomposition and its diagnostics,
// both computed off the GUI thread in one task.
#pragma once

#include "explorer/analysis/ModeSummary.h"
#include "explorer/analysis/RunSettings.h"
#include "explorer/data/Signal.h"

#include <emd/Decomposition.h>
#include <emd/Progress.h>

#include <functional>

namespace explorer {

struct RunResult {
    emd::Decomposition decomposition;
    RunDiagnostics diagnostics;
};

// RunDecomposition, then DiagnoseRun at the signal's x. The diagnostics
// report no progress and cannot be stopped part way, and for long records
// take about as long as the sifting: `diagnosing` is called before they
// start, and returns false to stop there (as a progress that returns false
// does: emd::Cancelled is thrown).
RunResult RunAndDiagnose(const Signal& signal, const RunSettings& settings, const emd::Progress& progress,
                         const std::function<bool()>& diagnosing);

} // namespace explorer
