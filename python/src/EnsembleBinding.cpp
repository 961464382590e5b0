/*
 * Turns a Python call of either ensemble method into an engine run. The arguments are taken one
 * after another from a CallArguments, the engine function runs through RunUnlocked with a progress
 * hook, and the result goes back to Python together with the keywords that would repeat the run.
 * Both entry points pass through RunEnsemble and differ only in the name and the engine function
 * they hand it.
 */
#include "EnsembleBinding.h"

#include "CallArguments.h"
#include "ProgressHook.h"
#include "OptionKeywords.h"
#include "SampleArrays.h"
#include "SiftArguments.h"
#include "TimeAxis.h"

#include <emd/Ensemble.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace {

using EnsembleMethod = emd::Decomposition (*)(emd::Span<const double>,
                                              std::optional<emd::Span<const double>>,
                                              const emd::EnsembleOptions&, const emd::Progress&);

Decomposition RunEnsemble(const char* name, EnsembleMethod method, const py::args& args,
                          const py::kwargs& kwargs)
{
    CallArguments call(name, args, kwargs, {"y", "x"});
    const SampleArray y = AsSamples(call.TakeRequired("y"), "y");
    const std::size_t n = static_cast<std::size_t>(y.shape(0));
    const std::optional<SampleArray> x = Abscissae(TakeTimeAxis(call), n);

    // Taken here because TakeEnsembleOptions leaves both to its caller; a keyword not yet taken
    // when RejectUnknown runs would count as unknown.
    const auto threadsArg = call.Take("threads");
    const auto progressArg = call.Take("progress");
    py::object progress =
        progressArg ? ReadProgress(*progressArg, (std::string(name) + ": members").c_str()) : py::none();
    emd::EnsembleOptions options = TakeEnsembleOptions(call, n);
    if (threadsArg)
        options.threads = ReadThreads(*threadsArg);
    call.RejectUnknown();

    ProgressHook hook(std::move(progress), 1);
    // The engine copies x and only reads y, so the caller's arrays are lent
    // as they are; its std::invalid_argument becomes ValueError.
    emd::Decomposition result =
        RunUnlocked(hook, [&](const emd::Progress& p) { return method(AsSpan(y), AsSpan(x), options, p); });
    return ToPython(std::move(result), EnsembleKeywords(options, n));
}

} // namespace

emd::EnsembleOptions TakeEnsembleOptions(CallArguments& call, std::size_t samples)
{
    emd::EnsembleOptions options;
    // Noted before TakeKeywords takes the keywords: options.modes alone could not tell a count
    // left out from one given as the default.
    const bool modesGiven = call.Has("modes");
    TakeKeywords(call, emd::kEnsembleOptionTable, options);
    CheckKeywords(emd::kEnsembleOptionTable, options);
    options.sifting = TakeSiftOptions(call, samples, SiftingFace::Ensemble);
    // A preset's mode count (libeemd's) is the ensemble's, unless modes is
    // given.
    if (!modesGiven)
        options.modes = options.sifting.modes;
    // The count now lives in options.modes alone, so a preset's count is dropped even when modes
    // was given.
    options.sifting.modes = std::nullopt;
    return options;
}

py::dict EnsembleKeywords(const emd::EnsembleOptions& options, std::size_t samples)
{
    py::dict keywords = SiftKeywords(options.sifting, SiftingFace::Ensemble);
    PutKeywords(keywords, emd::kEnsembleOptionTable, options);
    // The count the run took, so that the keywords give it again whatever
    // the length they are given with.
    keywords["modes"] = options.modes ? *options.modes : emd::DefaultModeCount(samples);
    return keywords;
}

Decomposition EemdCall(const py::args& args, const py::kwargs& kwargs)
{
    return RunEnsemble("eemd", &emd::Eemd, args, kwargs);
}

Decomposition CeemdanCall(const py::args& args, const py::kwargs& kwargs)
{
    return RunEnsemble("ceemdan", &emd::Ceemdan, args, kwargs);
}
