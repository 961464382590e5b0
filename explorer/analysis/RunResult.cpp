// A run and its diagnostics, one after the other.
#include "explorer/analysis/RunResult.h"

namespace explorer {

RunResult RunAndDiagnose(const Signal& signal, const RunSettings& settings, const emd::Progress& progress,
                         const std::function<bool()>& diagnosing)
{
    RunResult result;
    result.decomposition = RunDecomposition(signal, settings, progress);
    if (diagnosing && !diagnosing())
        throw emd::Cancelled();
    result.diagnostics = DiagnoseRun(result.decomposition, signal.x, settings);
    return result;
}

} // namespace explorer
