#include "EnsembleBinding.h"

#include "SampleArrays.h"
#include "engine/Ensemble.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using EnsembleMethod = EnsembleResult (*)(int, const double*, const double*,
                                          const EnsembleOptions&, const EnsembleProgress&);

const int kFewestSamples = 3; // the engine's own floor, named here as y's length
const int kMostModes = 100;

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

// None means the engine's default mode count, which it takes as 0; 0 itself
// is refused, since a user who writes modes=0 asks for no modes at all.
int ModeCount(const py::object& modes)
{
    if (modes.is_none())
        return 0;
    const py::object k = AsInteger(modes, "modes");
    int overflow = 0;
    const long value = PyLong_AsLongAndOverflow(k.ptr(), &overflow);
    if (overflow != 0 || value < 1 || value > kMostModes)
        throw py::value_error("modes must be None (for floor(log2 N) - 1) or 1 to 100, got " +
                              py::str(k).cast<std::string>());
    return static_cast<int>(value);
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

    bool operator()(int done, int total)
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

// An (rows, columns) array that takes over the values' block, freeing it
// when the last view of it goes: the result is never copied.
py::array_t<double> TakeValues(std::vector<double>&& values, std::vector<py::ssize_t> shape)
{
    if (values.empty())
        return py::array_t<double>(shape);
    auto owned = std::make_unique<std::vector<double>>(std::move(values));
    double* data = owned->data();
    const py::capsule owner(owned.get(),
                            [](void* p) { delete static_cast<std::vector<double>*>(p); });
    owned.release();
    return py::array_t<double>(shape, data, owner);
}

Decomposition RunEnsemble(EnsembleMethod method, py::object yArg, py::object xArg,
                          const EnsembleArguments& arguments)
{
    const SampleArray y = AsSamples(yArg, "y");
    const py::ssize_t n = y.shape(0); // AsSamples bounds it by the engine's int
    std::optional<SampleArray> x;
    if (!xArg.is_none()) {
        x = AsSamples(xArg, "x");
        CheckAbscissae(*x, n);
    }
    if (n < kFewestSamples)
        throw py::value_error("y must have at least 3 samples, got " + std::to_string(n));

    EnsembleOptions options;
    options.members = arguments.members;
    options.noise = arguments.noise;
    options.modes = ModeCount(arguments.modes);
    options.seed = Seed(arguments.seed);
    options.threads = arguments.threads;

    ProgressHook hook(arguments.progress);
    EnsembleResult result;
    {
        py::gil_scoped_release unlocked;
        try {
            // The engine copies x and only reads y, so the caller's arrays are
            // lent as they are; its std::invalid_argument becomes ValueError.
            result = method(static_cast<int>(n), x ? x->data() : nullptr, y.data(), options,
                            std::ref(hook));
        } catch (const EnsembleCancelled&) {
            py::gil_scoped_acquire locked;
            hook.RethrowRaised();
            throw;
        }
    }

    Decomposition decomposition;
    decomposition.modes = TakeValues(std::move(result.modes), {result.modeCount, n});
    decomposition.residue = TakeValues(std::move(result.residue), {n});
    return decomposition;
}

} // namespace

Decomposition EemdSamples(py::object y, py::object x, const EnsembleArguments& arguments)
{
    return RunEnsemble(&Eemd, std::move(y), std::move(x), arguments);
}

Decomposition CeemdanSamples(py::object y, py::object x, const EnsembleArguments& arguments)
{
    return RunEnsemble(&Ceemdan, std::move(y), std::move(x), arguments);
}
