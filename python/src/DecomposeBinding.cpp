#include "DecomposeBinding.h"

#include "CallArguments.h"
#include "OwnedArrays.h"
#include "ProgressHook.h"
#include "SampleArrays.h"
#include "SiftArguments.h"
#include "TimeAxis.h"

#include <emd/Decompose.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Ctrl-C is looked for about every this many samples sifted: often enough to
// stop within milliseconds, seldom enough to cost nothing.
const std::size_t kSamplesBetweenChecks = std::size_t{1} << 18;

} // namespace

Decomposition ToPython(emd::Decomposition&& result, py::dict options)
{
    const auto n = static_cast<py::ssize_t>(result.samples);
    const auto k = static_cast<py::ssize_t>(result.modeCount);
    Decomposition d;
    d.modes = TakeVector(std::move(result.modes), {k, n});
    d.residue = TakeVector(std::move(result.residue), {n});
    if (result.residueReversals) {
        std::vector<double> ratios;
        std::vector<std::int64_t> passes;
        std::vector<std::int64_t> reversals;
        for (const emd::ModeFacts& facts : result.facts) {
            ratios.push_back(facts.ratio);
            passes.push_back(static_cast<std::int64_t>(facts.passes));
            reversals.push_back(static_cast<std::int64_t>(facts.reversals));
        }
        d.ratios = TakeVector(std::move(ratios), {k});
        d.passes = TakeVector(std::move(passes), {k});
        d.reversals = TakeVector(std::move(reversals), {k});
        d.residueReversals = static_cast<std::int64_t>(*result.residueReversals);
    }
    d.options = std::move(options);
    return d;
}

Decomposition DecomposeCall(const py::args& args, const py::kwargs& kwargs)
{
    CallArguments call("decompose", args, kwargs, {"y", "x"});
    const SampleArray y = AsSamples(call.TakeRequired("y"), "y");
    const std::size_t n = static_cast<std::size_t>(y.shape(0));
    const std::optional<SampleArray> x = Abscissae(TakeTimeAxis(call), n);
    const auto checkFinite = call.Take("check_finite");
    const bool finiteOnly = !checkFinite || ReadBool(*checkFinite, "check_finite");
    const auto progressArg = call.Take("progress");
    py::object progress = progressArg ? ReadProgress(*progressArg, "decompose: modes") : py::none();
    const emd::SiftOptions options = TakeSiftOptions(call, n, SiftingFace::Single);
    call.RejectUnknown();
    // Its std::invalid_argument becomes ValueError.
    if (finiteOnly)
        emd::CheckFinite(AsSpan(y), "y");

    ProgressHook hook(std::move(progress), std::max<std::size_t>(1, kSamplesBetweenChecks / std::max<std::size_t>(n, 1)));
    // The engine only reads the arrays, so the caller's are lent as they are.
    emd::Decomposition result = RunUnlocked(
        hook, [&](const emd::Progress& p) { return emd::Decompose(AsSpan(y), AsSpan(x), options, p); });
    return ToPython(std::move(result), SiftKeywords(options, SiftingFace::Single));
}
