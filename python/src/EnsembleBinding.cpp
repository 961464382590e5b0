#include "EnsembleBinding.h"

#include "OwnedArrays.h"
#include "SampleArrays.h"

#include <emd/Ensemble.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using EnsembleMethod = emd::Decomposition (*)(emd::Span<const double>,
                                              std::optional<emd::Span<const double>>,
                                              const emd::EnsembleOptions&, const emd::Progress&);

// `value` as a Python integer (numpy's integers included), or TypeError
// naming the option.
py::object AsInteger(const py::object& value, const char* name)
{
    const auto index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!index) {
        PyErr_Clear();
        throw py::type_error(std::string(name) + " must be an integer, not " +
                             py::str(py::type::of(value).attr("__name__")).cast<std::string>());
    }
    return index;
}

// None means the engine's default mode count; 0 is refused, since a user who
// writes modes=0 asks for no modes at all.
std::optional<std::size_t> ModeCount(const py::object& modes)
{
    if (modes.is_none())
        return std::nullopt;
    const py::object k = AsInteger(modes, "modes");
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(k.ptr(), &overflow);
    if (overflow != 0 || value < 1)
        throw py::value_error("modes must be None (for floor(log2 N) - 1) or at least 1, got " +
                              py::str(k).cast<std::string>());
    return static_cast<std::size_t>(value);
}

// Any integer from 0 to 2**64 - 1: every seed the engine can take, so that a
// seed from C++ is usable here too.
std::uint64_t Seed(const py::object& seed)
{
    const py::object value = AsInteger(seed, "seed");
    const unsigned long long bits = PyLong_AsUnsignedLongLong(value.ptr());
    if (PyErr_Occurred()) {
        PyErr_Clear();
        throw py::value_error("seed must be 0 to 2**64 - 1, got " +
                              py::str(value).cast<std::string>());
    }
    return static_cast<std::uint64_t>(bits);
}

// The engine calls this on the calling thread after each member, with the
// interpreter lock released. It takes the lock to hand the count to the
// Python callback and to see whether Ctrl-C was pressed: once per member,
// which costs nothing beside a member's sifting. Whatever Python raised is
// kept and the run cancelled, so that the caller gets the original exception
// back rather than the engine's cancellation.
class ProgressHook {
public:
    explicit ProgressHook(py::object callback) : callback_(std::move(callback)) {}

    bool operator()(std::size_t done, std::size_t total)
    {
        py::gil_scoped_acquire locked;
        try {
            if (PyErr_CheckSignals() != 0)
                throw py::error_already_set();
            if (callback_.is_none())
                return true;
            const py::object answer = callback_(done, total);
            if (answer.is_none())
                return true;
            const int carryOn = PyObject_IsTrue(answer.ptr());
            if (carryOn < 0)
                throw py::error_already_set();
            return carryOn != 0;
        } catch (...) {
            raised_ = std::current_exception();
            return false;
        }
    }

    // Re-raises what the callback (or a signal handler) raised, if anything.
    void RethrowRaised() const
    {
        if (raised_)
            std::rethrow_exception(raised_);
    }

private:
    py::object callback_;
    std::exception_ptr raised_;
};

Decomposition RunEnsemble(EnsembleMethod method, py::object yArg, py::object xArg,
                          const EnsembleArguments& arguments)
{
    const SampleArray y = AsSamples(yArg, "y");
    std::optional<SampleArray> x;
    if (!xArg.is_none())
        x = AsSamples(xArg, "x");

    emd::EnsembleOptions options;
    options.sifting = emd::WindowOptions();
    if (arguments.members < 1)
        throw py::value_error("members must be at least 1, got " +
                              std::to_string(arguments.members));
    options.members = static_cast<std::size_t>(arguments.members);
    options.noise = arguments.noise;
    options.modes = ModeCount(arguments.modes);
    options.seed = Seed(arguments.seed);
    if (arguments.threads < 0)
        throw py::value_error("threads must be 0 (one per core) or more, got " +
                              std::to_string(arguments.threads));
    if (arguments.threads > 0)
        options.threads = static_cast<std::size_t>(arguments.threads);

    ProgressHook hook(arguments.progress);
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
    return ToPython(std::move(result));
}

} // namespace

Decomposition EemdSamples(py::object y, py::object x, const EnsembleArguments& arguments)
{
    return RunEnsemble(&emd::Eemd, std::move(y), std::move(x), arguments);
}

Decomposition CeemdanSamples(py::object y, py::object x, const EnsembleArguments& arguments)
{
    return RunEnsemble(&emd::Ceemdan, std::move(y), std::move(x), arguments);
}
