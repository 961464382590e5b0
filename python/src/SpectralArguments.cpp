#include "SpectralArguments.h"

#include "TimeAxis.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>
#include <utility>

namespace {

std::string Quoted(std::string_view name)
{
    return "'" + std::string(name) + "'";
}

std::string NameOf(emd::FrequencyMethod method)
{
    return std::string(emd::Name(method));
}

emd::FrequencyMethod ReadMethod(const py::handle& value)
{
    const std::string text = ReadString(value, "method");
    if (const auto method = emd::ChoiceNamed<emd::FrequencyMethod>(text))
        return *method;
    std::string names;
    const auto& list = emd::Names<emd::FrequencyMethod>::list;
    for (std::size_t i = 0; i < std::size(list); ++i)
        names += (i == 0 ? "" : i + 1 == std::size(list) ? " or " : ", ") + Quoted(list[i].name);
    throw py::value_error("method must be " + names + ", got " + Quoted(text));
}

// The floating-point type value is stored in, where that is coarser than a
// double; none otherwise (doubles, integers, lists).
std::optional<py::dtype> CoarserType(const py::handle& value)
{
    const py::module_ numpy = py::module_::import("numpy");
    if (!py::isinstance(value, numpy.attr("ndarray")))
        return std::nullopt;
    const py::dtype type = py::reinterpret_borrow<py::array>(value).dtype();
    if (type.kind() != 'f' || type.itemsize() >= static_cast<py::ssize_t>(sizeof(double)))
        return std::nullopt;
    return type;
}

// Finite and strictly increasing, as the engine requires whatever the
// precision (it names what is wrong otherwise).
bool FiniteAndIncreasing(const SampleArray& x)
{
    const double* v = x.data();
    for (py::ssize_t i = 0; i < x.shape(0); ++i) {
        if (!std::isfinite(v[i]) || (i > 0 && !(v[i] > v[i - 1])))
            return false;
    }
    return true;
}

std::string RealText(double value)
{
    return py::repr(py::float_(value)).cast<std::string>();
}

// The engine's uniformity rule (Hilbert.h, kUniformStepTolerance) with the
// rounding of x's own precision: every step within the tolerance of the mean
// step plus 4 units of rounding of the largest |x|.
void RequireUniform(const SampleArray& x, const py::dtype& type)
{
    const double epsilon = py::module_::import("numpy").attr("finfo")(type).attr("eps").cast<double>();
    const std::size_t n = static_cast<std::size_t>(x.shape(0));
    const double* v = x.data();
    const double step = (v[n - 1] - v[0]) / static_cast<double>(n - 1);
    const double rounding = 4.0 * epsilon * std::max(std::fabs(v[0]), std::fabs(v[n - 1]));
    const double allowed = emd::kUniformStepTolerance * step + rounding;
    for (std::size_t i = 1; i < n; ++i) {
        const double difference = v[i] - v[i - 1];
        if (std::fabs(difference - step) > allowed)
            throw py::value_error(
                "x must be uniformly spaced, but x[" + std::to_string(i) + "] - x[" + std::to_string(i - 1) +
                "] = " + RealText(difference) + " differs from the mean step " + RealText(step) + " by more than " +
                RealText(emd::kUniformStepTolerance) + " of it plus 4 units of rounding of " +
                py::str(py::handle(type)).cast<std::string>() + " (" + RealText(rounding) + ")");
    }
}

// x[0] + i h, h the mean step, ending on x's own last value.
SampleArray UniformAxis(const SampleArray& x)
{
    const py::ssize_t n = x.shape(0);
    const double* v = x.data();
    const double step = (v[n - 1] - v[0]) / static_cast<double>(n - 1);
    SampleArray axis(n);
    double* out = axis.mutable_data();
    for (py::ssize_t i = 0; i + 1 < n; ++i)
        out[i] = v[0] + static_cast<double>(i) * step;
    out[n - 1] = v[n - 1];
    return axis;
}

std::vector<double> ReadEdges(const py::handle& value, const char* name)
{
    const SampleArray edges = AsSamples(value, name);
    return {edges.data(), edges.data() + edges.size()};
}

// (low, high, count) as a tuple; anything else is the edges.
emd::FrequencyBins ReadFrequencies(const py::handle& value, bool log)
{
    emd::FrequencyBins bins;
    bins.logarithmic = log;
    if (value.is_none())
        return bins;
    if (py::isinstance<py::tuple>(value)) {
        const auto limits = py::reinterpret_borrow<py::tuple>(value);
        if (limits.size() != 3)
            throw py::value_error("frequencies must be a tuple (low, high, count) or an array of "
                                  "edges, not a tuple of " + std::to_string(limits.size()));
        bins.low = ReadOptionalReal(limits[0], "frequencies low");
        bins.high = ReadOptionalReal(limits[1], "frequencies high");
        if (!limits[2].is_none())
            bins.count = ReadCount(limits[2], "frequencies count");
        return bins;
    }
    bins.edges = ReadEdges(value, "frequencies");
    return bins;
}

// A Python or numpy integer: a count. An array of edges (at least two) is
// anything else that numpy reads with a dimension.
emd::TimeBins ReadTimeBins(const py::handle& value)
{
    emd::TimeBins bins;
    if (value.is_none())
        return bins;
    const bool integer = (PyLong_Check(value.ptr()) && !IsBool(value)) ||
                         py::isinstance(value, py::module_::import("numpy").attr("integer"));
    if (integer) {
        bins.count = ReadCount(value, "time_bins");
        return bins;
    }
    const py::module_ numpy = py::module_::import("numpy");
    const bool scalar = PyFloat_Check(value.ptr()) || IsBool(value) ||
                        py::isinstance(value, numpy.attr("generic")) ||
                        (py::isinstance(value, numpy.attr("ndarray")) && py::reinterpret_borrow<py::array>(value).ndim() == 0);
    if (scalar)
        throw py::type_error("time_bins must be None (a bin per sample), a count of bins (an "
                             "integer) or their edges (a one-dimensional array), not " +
                             TypeName(value) + " " + py::repr(value).cast<std::string>());
    bins.edges = ReadEdges(value, "time_bins");
    return bins;
}

} // namespace

std::optional<SampleArray> TakeAbscissae(CallArguments& call, std::size_t samples)
{
    const TimeAxis axis = TakeTimeAxis(call);
    std::optional<SampleArray> abscissae = Abscissae(axis, samples);
    // A rate's abscissae are uniform to their rounding, which the engine allows.
    if (!axis.x)
        return abscissae;
    SampleArray x = *abscissae;
    const std::optional<py::dtype> type = CoarserType(*axis.x);
    if (!type || x.shape(0) < 2 || !FiniteAndIncreasing(x))
        return x;
    RequireUniform(x, *type);
    return UniformAxis(x);
}

emd::InstantaneousOptions TakeInstantaneousOptions(CallArguments& call)
{
    emd::InstantaneousOptions options;
    if (const auto v = call.Take("method"))
        options.method = ReadMethod(*v);
    if (const auto v = call.Take("threads"))
        options.threads = ReadThreads(*v);
    return options;
}

emd::SpectrumOptions TakeSpectrumOptions(CallArguments& call)
{
    emd::SpectrumOptions options;
    const auto log = call.Take("log");
    const auto frequencies = call.Take("frequencies");
    options.frequencies =
        ReadFrequencies(frequencies ? *frequencies : py::object(py::none()), log && ReadBool(*log, "log"));
    if (const auto v = call.Take("power"))
        options.power = static_cast<emd::SpectrumPower>(ReadInteger(*v, "power", 1, 2, "1 (amplitude) or 2 (energy)"));
    if (const auto v = call.Take("time_bins"))
        options.timeBins = ReadTimeBins(*v);
    if (const auto v = call.Take("sparse"))
        options.sparse = ReadBool(*v, "sparse");
    options.instantaneous = TakeInstantaneousOptions(call);
    return options;
}

std::string InstantaneousSignature()
{
    const emd::InstantaneousOptions d;
    return "instantaneous(modes, x=None, *, fs=None, start=0.0, method=" + Quoted(NameOf(d.method)) +
           ", threads=" + std::to_string(d.threads.value_or(0)) + ")\n--\n\n";
}

std::string SpectrumSignature(const char* name)
{
    const emd::SpectrumOptions d;
    return std::string(name) + "(modes, x=None, *, fs=None, start=0.0, frequencies=None, log=" +
           (d.frequencies.logarithmic ? "True" : "False") + ", power=" + std::to_string(static_cast<int>(d.power)) +
           ", time_bins=None, method=" + Quoted(NameOf(d.instantaneous.method)) +
           ", sparse=" + (d.sparse ? "True" : "False") + ", threads=" +
           std::to_string(d.instantaneous.threads.value_or(0)) + ")\n--\n\n";
}
