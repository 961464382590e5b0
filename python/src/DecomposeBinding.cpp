#include "DecomposeBinding.h"

#include "CallArguments.h"
#include "OwnedArrays.h"
#include "ProgressHook.h"
#include "SameValues.h"
#include "SampleArrays.h"
#include "SiftArguments.h"
#include "TimeAxis.h"

#include <emd/Decompose.h>

#include <pybind11/stl.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Ctrl-C is looked for about every this many samples sifted: often enough to
// stop within milliseconds, seldom enough to cost nothing.
const std::size_t kSamplesBetweenChecks = std::size_t{1} << 18;

} // namespace

bool Same(const Decomposition& a, const Decomposition& b)
{
    return SameValues(a.modes, b.modes) && SameValues(a.residue, b.residue) &&
           SameValues(a.ratios, b.ratios) && SameValues(a.passes, b.passes) &&
           SameValues(a.reversals, b.reversals) && a.residueReversals == b.residueReversals &&
           a.options.equal(b.options);
}

// What a Decomposition pickles as: its arrays, its facts and its options.
py::tuple StateOf(const Decomposition& d)
{
    return py::make_tuple(d.modes, d.residue, d.ratios, d.passes, d.reversals, d.residueReversals,
                          d.options);
}

Decomposition FromState(const py::tuple& state)
{
    if (state.size() != 7)
        throw std::runtime_error("a Decomposition's state has 7 items, not " +
                                 std::to_string(state.size()));
    Decomposition d;
    d.modes = state[0].cast<py::array_t<double>>();
    d.residue = state[1].cast<py::array_t<double>>();
    d.ratios = state[2].cast<std::optional<py::array_t<double>>>();
    d.passes = state[3].cast<std::optional<py::array_t<std::int64_t>>>();
    d.reversals = state[4].cast<std::optional<py::array_t<std::int64_t>>>();
    d.residueReversals = state[5].cast<std::optional<std::int64_t>>();
    d.options = state[6].cast<py::dict>();
    return d;
}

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
