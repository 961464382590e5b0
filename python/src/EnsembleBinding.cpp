#include "EnsembleBinding.h"

#include "CallArguments.h"
#include "ProgressHook.h"
#include "SampleArrays.h"
#include "SiftArguments.h"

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

// Any integer from 0 to 2**64 - 1: every seed the engine can take, so that a
// seed from C++ is usable here too.
std::uint64_t Seed(const py::handle& seed)
{
    const py::int_ value = ReadInteger(seed, "seed");
    const unsigned long long bits = PyLong_AsUnsignedLongLong(value.ptr());
    if (PyErr_Occurred()) {
        PyErr_Clear();
        throw py::value_error("seed must be 0 to 2**64 - 1, got " + py::repr(value).cast<std::string>());
    }
    return static_cast<std::uint64_t>(bits);
}

Decomposition RunEnsemble(const char* name, EnsembleMethod method, const py::args& args,
                          const py::kwargs& kwargs)
{
    CallArguments call(name, args, kwargs, {"y", "x"});
    const SampleArray y = AsSamples(call.TakeRequired("y"), "y");
    std::optional<SampleArray> x;
    if (const auto xArg = call.Take("x"); xArg && !xArg->is_none())
        x = AsSamples(*xArg, "x");
    const std::size_t n = static_cast<std::size_t>(y.shape(0));

    emd::EnsembleOptions options;
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    if (const auto v = call.Take("members"))
        options.members = static_cast<std::size_t>(ReadInteger(*v, "members", 1, most, "at least 1"));
    if (const auto v = call.Take("noise"))
        options.noise = ReadReal(*v, "noise");
    if (const auto v = call.Take("seed"))
        options.seed = Seed(*v);
    if (const auto v = call.Take("threads")) {
        const std::int64_t threads = ReadInteger(*v, "threads", 0, most, "0 (one per core) or more");
        if (threads > 0)
            options.threads = static_cast<std::size_t>(threads);
    }
    const auto progressArg = call.Take("progress");
    py::object progress = progressArg ? ReadCallable(*progressArg, "progress") : py::none();
    options.sifting = TakeSiftOptions(call, n, SiftingFace::Ensemble);
    call.RejectUnknown();
    // The mode count is the ensemble's own.
    options.modes = options.sifting.modes;
    options.sifting.modes = std::nullopt;

    ProgressHook hook(std::move(progress), 1);
    emd::Decomposition result;
    {
        py::gil_scoped_release unlocked;
        try {
            // The engine copies x and only reads y, so the caller's arrays are
            // lent as they are; its std::invalid_argument becomes ValueError.
            result = method(AsSpan(y), AsSpan(x), options, std::ref(hook));
        } catch (const emd::Cancelled&) {
            py::gil_scoped_acquire locked;
            hook.RethrowRaised();
            throw;
        }
    }
    py::dict keywords = SiftKeywords(options.sifting, SiftingFace::Ensemble);
    keywords["members"] = options.members;
    keywords["noise"] = options.noise;
    keywords["modes"] = options.modes ? *options.modes : emd::DefaultModeCount(n);
    keywords["seed"] = options.seed;
    return ToPython(std::move(result), std::move(keywords));
}

} // namespace

Decomposition EemdCall(const py::args& args, const py::kwargs& kwargs)
{
    return RunEnsemble("eemd", &emd::Eemd, args, kwargs);
}

Decomposition CeemdanCall(const py::args& args, const py::kwargs& kwargs)
{
    return RunEnsemble("ceemdan", &emd::Ceemdan, args, kwargs);
}
